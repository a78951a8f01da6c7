#include "platform/MappedBuffer.h"

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

MappedBuffer::MappedBuffer(std::size_t capacity) {
    if (capacity == 0 || capacity > std::size_t(INT64_MAX)) return;
    const int file = memfd_create("output", MFD_CLOEXEC);
    if (file < 0) return;
    void* mapping = ftruncate(file, off_t(capacity)) == 0
                        ? mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)
                        : MAP_FAILED;
    if (mapping == MAP_FAILED) {
        close(file);
        return;
    }
    m_file = file;
    m_data = static_cast<char*>(mapping);
    m_capacity = capacity;
}

MappedBuffer::~MappedBuffer() {
    if (!m_data) return;
    munmap(m_data, m_capacity);
    close(m_file);
}

bool MappedBuffer::Append(const void* bytes, std::size_t count) {
    if (!m_data || count > m_capacity - m_size) return false;
    if (count) std::memcpy(m_data + m_size, bytes, count);
    m_size += count;
    return true;
}

long MappedBuffer::MoveFromPipe(int pipe) {
    off64_t at = off64_t(m_size);
    const ssize_t moved = splice(pipe, nullptr, m_file, &at, m_capacity - m_size, 0);
    if (moved > 0) m_size += std::size_t(moved);
    return long(moved);
}

} // namespace platform
