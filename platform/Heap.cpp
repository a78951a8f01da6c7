#include "platform/Heap.h"

#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>

namespace platform {
namespace {

// Free memory at the top of a heap stays up to this size: closing a scene frees
// its pictures together, several blocks of 8 MB each, and the next scene takes
// them again.
constexpr int kKeptFreeBytes = 64 * 1024 * 1024;
// The huge page size of x86-64 and most other hosts.
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

} // namespace

void KeepFreedHeapMemory() {
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
}

void AdviseHugePages(void* block, std::size_t size) {
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (block && end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace platform
