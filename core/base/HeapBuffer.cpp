#include "core/base/HeapBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// malloc's per-thread cache serves blocks up to 1,032 bytes without the arena
// lock; larger blocks take the lock whichever way they move, so from the first
// power of two beyond the cache on realloc costs no more, and it can grow a
// block in place without copying.
constexpr std::size_t ReallocFrom = 2 * 1024;

} // namespace

void* ResizeHeapBuffer(void* buffer, std::size_t kept, std::size_t size) {
    void* resized;
    if (buffer && size >= ReallocFrom) {
        resized = std::realloc(buffer, size);
    } else {
        resized = std::malloc(size);
        if (resized && buffer && kept > 0) std::memcpy(resized, buffer, kept < size ? kept : size);
        if (resized) std::free(buffer);
    }
    if (!resized) throw std::bad_alloc();
    return resized;
}
