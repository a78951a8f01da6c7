#include "platform/MappedBuffer.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

// A memory file of the capacity, mapped; -1 and no mapping where the system
// refuses memory files (an old kernel, a sandbox) or the room for one.
int MapMemoryFile(std::size_t capacity, void*& mapping) {
    mapping = MAP_FAILED;
    const int file = memfd_create("output", MFD_CLOEXEC);
    if (file < 0) return -1;
    if (ftruncate(file, off_t(capacity)) == 0)
        mapping = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (mapping != MAP_FAILED) return file;
    close(file);
    return -1;
}

} // namespace

MappedBuffer::MappedBuffer(std::size_t capacity) {
    if (capacity == 0 || capacity > std::size_t(INT64_MAX)) return;
    void* mapping = MAP_FAILED;
    const int file = MapMemoryFile(capacity, mapping);
    // Without a memory file, memory of our own holds the bytes, filled by reads.
    if (file < 0)
        mapping = mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapping == MAP_FAILED) return;
    m_file = file;
    m_data = static_cast<char*>(mapping);
    m_capacity = capacity;
}

MappedBuffer::~MappedBuffer() {
    if (!m_data) return;
    munmap(m_data, m_capacity);
    if (m_file >= 0) close(m_file);
}

bool MappedBuffer::Append(const void* bytes, std::size_t count) {
    if (!m_data || count > m_capacity - m_size) return false;
    if (count) std::memcpy(m_data + m_size, bytes, count);
    m_size += count;
    return true;
}

long MappedBuffer::MoveFromPipe(int pipe) {
    if (m_file >= 0) {
        off64_t at = off64_t(m_size);
        const ssize_t moved = splice(pipe, nullptr, m_file, &at, m_capacity - m_size, 0);
        if (moved > 0) m_size += std::size_t(moved);
        if (moved >= 0 || errno == EAGAIN || errno == EINTR) return long(moved);
        // A kernel or sandbox that refuses the splice moves nothing: read from
        // here on into the mapping, which outlives the file's handle. A pipe
        // that is itself at fault fails the read with its own reason.
        close(m_file);
        m_file = -1;
    }
    const ssize_t got = read(pipe, m_data + m_size, m_capacity - m_size);
    if (got > 0) m_size += std::size_t(got);
    return long(got);
}

} // namespace platform
