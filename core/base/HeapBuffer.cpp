#include "core/base/HeapBuffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// From here on a copy costs more than realloc's trip through the arena lock.
constexpr std::size_t ReallocFrom = 64 * 1024;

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
