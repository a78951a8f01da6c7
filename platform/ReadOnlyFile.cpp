/*
 * Opens regular files by whole path, or by last name relative to a folder held open, and reads
 * them at given offsets. Either way the descriptor goes to Adopt, which alone sets the members, so
 * a refused file leaves the object closed. ReadAt uses pread, which moves no file position, so
 * reads may come in any order.
 */
#include "platform/ReadOnlyFile.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Not blocking, so that a named pipe opens at once and is refused after.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

} // namespace

OpenFolder::OpenFolder(const char* path) {
    if (!path || !*path) return;
    // O_PATH needs no read permission on the folder; the descriptor only serves openat as a
    // starting point.
    m_descriptor = open(ToOsPathAsWritten(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

OpenFolder::~OpenFolder() {
    if (m_descriptor >= 0) close(m_descriptor);
}

ReadOnlyFile::ReadOnlyFile(const char* path) {
    Open(path);
}

ReadOnlyFile::ReadOnlyFile(const OpenFolder& folder, const char* path) {
    if (!path || !*path) return;
    // npos + 1 is 0: a path without a separator is its own name.
    const char* name = path + std::string_view(path).find_last_of("\\/") + 1;
    if (folder.IsOpen() && *name) {
        const int descriptor = openat(folder.m_descriptor, ToOsPathAsWritten(name).c_str(), kOpenFlags);
        if (descriptor >= 0) {
            // A name that opens settles the outcome: the whole path is not tried even if Adopt
            // refuses the descriptor.
            Adopt(descriptor);
            return;
        }
    }
    Open(path);
}

void ReadOnlyFile::Open(const char* path) {
    if (!path || !*path) return;
    int descriptor = open(ToOsPathAsWritten(path).c_str(), kOpenFlags);
    // Only a path not found is tried again through ToOsPath; another error, such as EACCES,
    // stands.
    if (descriptor < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        const std::string os = ToOsPath(path);
        if (!os.empty()) descriptor = open(os.c_str(), kOpenFlags);
    }
    if (descriptor >= 0) Adopt(descriptor);
}

void ReadOnlyFile::Adopt(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        close(descriptor);
        // close may change errno, so the reason is put back after it.
        errno = error;
        return;
    }
    m_descriptor = descriptor;
    m_size = std::int64_t(status.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_descriptor >= 0) close(m_descriptor);
}

bool ReadOnlyFile::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
    if (m_descriptor < 0 || offset < 0) return false;
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t read =
            pread(m_descriptor, bytes + done, count - done, off_t(offset) + off_t(done));
        if (read < 0 && errno == EINTR) continue;
        // 0 means end of file: 4 bytes at offset 8 of a 10-byte file read 2, then 0, and fail with
        // the buffer partly filled.
        if (read <= 0) return false;
        done += std::size_t(read);
    }
    return true;
}

} // namespace platform
