#pragma once
#include <cstddef>

// Moves a malloc buffer (null for none) to one of size bytes, keeping its first
// kept bytes, and frees the old one. Small buffers move through malloc's
// per-thread cache, which realloc bypasses; large ones through realloc, which
// can grow them in place without copying. Throws std::bad_alloc when memory
// runs out. Release with std::free.
void* ResizeHeapBuffer(void* buffer, std::size_t kept, std::size_t size);
