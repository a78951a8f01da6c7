#include "platform/Heap.h"

#include <malloc.h>

namespace platform {
namespace {

// Blocks from this size on are mapped on their own and returned when freed. It is
// the highest bound glibc would reach by itself: the build's multi-megabyte
// streams, mapped and unmapped on every growth, stall all its workers.
constexpr int kOwnMappingBytes = 32 * 1024 * 1024;
// Free memory at the top of a heap stays up to this size.
constexpr int kKeptFreeBytes = 16 * 1024 * 1024;

} // namespace

void KeepFreedHeapMemory() {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
}

} // namespace platform
