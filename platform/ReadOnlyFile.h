#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// A folder held open, so that files in it open by their names alone: a reader of
// many files in few folders walks each folder's path once instead of per file.
class OpenFolder {
public:
    // Opens path (an internal path of a folder); IsOpen tells the outcome.
    explicit OpenFolder(const char* path);
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();

    bool IsOpen() const { return m_descriptor >= 0; }

private:
    friend class ReadOnlyFile;
    int m_descriptor = -1;
};

// A regular file opened for reading at any offset, each read one system call and
// nothing buffered: for readers that take a few bytes of many files. Opening
// fails on a folder, a named pipe, a socket or a device.
class ReadOnlyFile {
public:
    // Opens path (an internal path); IsOpen tells the outcome, and errno why it
    // failed (EISDIR for a folder).
    explicit ReadOnlyFile(const char* path);
    // Opens path, which lies in folder, by its last name in folder; by the
    // whole path when that fails, so the outcome is the one above.
    ReadOnlyFile(const OpenFolder& folder, const char* path);
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    bool IsOpen() const { return m_descriptor >= 0; }
    // The size when opened; 0 when closed.
    std::int64_t GetSize() const { return m_size; }
    // Reads count bytes at offset; false unless every one of them was read.
    bool ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;

private:
    void Open(const char* path);
    // Keeps descriptor if it is a regular file's, closes it otherwise.
    void Adopt(int descriptor);

    int m_descriptor = -1;
    std::int64_t m_size = 0;
};

} // namespace platform
