#include "platform/MappedBuffer.h"

#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace platform {
namespace {

// The huge page size of x86-64 and most other hosts; the data starts on such a
// boundary so that every whole huge page of it can be one.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

MappedBuffer::MappedBuffer(std::size_t capacity) {
    if (capacity == 0 || capacity > SIZE_MAX - kHugePage) return;
    const std::size_t size = capacity + kHugePage;
    void* mapping = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) return;
    m_mapping = mapping;
    m_mappingSize = size;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(mapping);
    m_data = reinterpret_cast<char*>((start + kHugePage - 1) & ~(kHugePage - 1));
    m_capacity = capacity;
    madvise(m_data, capacity, MADV_HUGEPAGE);
}

MappedBuffer::~MappedBuffer() {
    if (m_mapping) munmap(m_mapping, m_mappingSize);
}

bool MappedBuffer::Append(const void* bytes, std::size_t count) {
    if (!m_data || count > m_capacity - m_size) return false;
    if (count) std::memcpy(m_data + m_size, bytes, count);
    m_size += count;
    return true;
}

} // namespace platform
