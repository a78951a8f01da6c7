#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// A regular file opened for reading at any offset, each read one system call and
// nothing buffered: for readers that take a few bytes of many files. Opening
// fails on a folder, a named pipe, a socket or a device.
class ReadOnlyFile {
public:
    // Opens path (an internal path); IsOpen tells the outcome.
    explicit ReadOnlyFile(const char* path);
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    bool IsOpen() const { return m_descriptor >= 0; }
    // The size when opened; 0 when closed.
    std::int64_t GetSize() const { return m_size; }
    // Reads count bytes at offset; false unless every one of them was read.
    bool ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;

private:
    int m_descriptor = -1;
    std::int64_t m_size = 0;
};

} // namespace platform
