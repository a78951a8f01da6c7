#include "platform/AtomicFileWriter.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Writers of one target at once; each takes the first temporary no other holds.
constexpr int kMaxWriters = 16;
// Longer names are cut and told apart by a hash, so the temporary stays within
// the file system's name limit.
constexpr size_t kMaxNamePart = 100;

// The hidden temporary number index beside the target: ".<name>.~tmp", then
// ".~tmp1" and so on. Its name is known in advance, so a save finds the
// temporaries that killed saves of the same file left behind.
std::string MakeTemporaryPath(const std::string& target, int index) {
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.size() > kMaxNamePart) {
        uint64_t hash = 14695981039346656037u; // FNV-1a
        for (unsigned char c : name)
            hash = (hash ^ c) * 1099511628211u;
        char digits[17];
        snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
        name = name.substr(0, kMaxNamePart) + digits;
    }
    std::string path = folder + "." + name + ".~tmp";
    if (index > 0) path += std::to_string(index);
    return path;
}

// Locks the temporary at path, made when missing, for this writer alone; -1
// when another writer holds it or it cannot be had. Holding the lock, the
// writer owns what it finds there: its writer is gone.
int TakeTemporary(const std::string& path, bool create) {
    for (;;) {
        int file =
            open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0666);
        if (file < 0) return -1;
        if (flock(file, LOCK_EX | LOCK_NB) != 0) {
            close(file);
            return -1;
        }
        // Another writer may have renamed or removed the file between the open
        // and the lock: only the file that the name still names is ours.
        struct stat opened, named;
        if (fstat(file, &opened) == 0 && lstat(path.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return file;
        close(file);
        if (!create) return -1;
    }
}

// Removes the temporaries of the target whose writers are gone.
void RemoveLeftovers(const std::string& target, int own) {
    for (int index = 0; index < kMaxWriters; ++index) {
        if (index == own) continue;
        std::string path = MakeTemporaryPath(target, index);
        int file = TakeTemporary(path, /*create=*/false);
        if (file < 0) continue;
        unlink(path.c_str());
        close(file);
    }
}

// Keeps errno through the clean-up after a failure, so that it still tells why.
class ErrorKept {
public:
    ErrorKept() : m_error(errno) {}
    ~ErrorKept() { errno = m_error; }
    ErrorKept(const ErrorKept&) = delete;
    ErrorKept& operator=(const ErrorKept&) = delete;

private:
    int m_error;
};

} // namespace

bool AtomicFileWriter::Open(const char* path, bool followLinks) {
    return OpenOsPath(ToOsPath(path), followLinks);
}

bool AtomicFileWriter::OpenOsPath(const std::string& os, bool followLinks) {
    Discard();
    // Every refusal leaves errno saying why.
    if (os.empty() || os.back() == '/') {
        errno = os.empty() ? ENOENT : EISDIR;
        return false;
    }
    // Without followLinks a link is replaced itself: what it leads to may lie anywhere.
    std::string target = followLinks ? FollowOsLinks(os) : os;
    if (target.empty()) return false;
    struct stat status;
    const bool found = lstat(target.c_str(), &status) == 0;
    // A link that leads nowhere is refused, and stays as it is.
    if (!found && target != os) return false;
    bool exists = found && !S_ISLNK(status.st_mode);
    if (exists && !S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (exists && (status.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return false;
    }

    for (int index = 0; index < kMaxWriters; ++index) {
        std::string temporary = MakeTemporaryPath(target, index);
        int file = TakeTemporary(temporary, /*create=*/true);
        if (file < 0) continue;
        if (ftruncate(file, 0) != 0 || (exists && fchmod(file, status.st_mode & 07777) != 0)) {
            const ErrorKept kept;
            unlink(temporary.c_str());
            close(file);
            return false;
        }
        m_file = fdopen(file, "wb");
        if (!m_file) {
            const ErrorKept kept;
            unlink(temporary.c_str());
            close(file);
            return false;
        }
        RemoveLeftovers(target, index);
        m_target = std::move(target);
        m_temporary = std::move(temporary);
        return true;
    }
    return false;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    return m_file && (size == 0 || std::fwrite(data, 1, size, m_file) == size);
}

bool AtomicFileWriter::StartWriteBack() {
    if (!m_file || std::ferror(m_file) || std::fflush(m_file) != 0) return false;
    // Only a hint: Commit's fsync waits for the data whatever this does.
    sync_file_range(fileno(m_file), 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

bool AtomicFileWriter::Commit() {
    return Finish(/*sync=*/true);
}

bool AtomicFileWriter::CommitUnsynced() {
    return Finish(/*sync=*/false);
}

// The temporary is renamed or removed while its lock is held, so that no other
// writer takes it meanwhile.
bool AtomicFileWriter::Finish(bool sync) {
    if (!m_file) return false;
    bool written =
        !std::ferror(m_file) && std::fflush(m_file) == 0 && (!sync || fsync(fileno(m_file)) == 0);
    bool replaced = written && rename(m_temporary.c_str(), m_target.c_str()) == 0;
    const ErrorKept kept;
    if (!replaced) unlink(m_temporary.c_str());
    std::fclose(m_file);
    m_file = nullptr;
    m_target.clear();
    m_temporary.clear();
    return replaced;
}

void AtomicFileWriter::Discard() {
    if (!m_file) return;
    const ErrorKept kept;
    unlink(m_temporary.c_str());
    std::fclose(m_file);
    m_file = nullptr;
    m_target.clear();
    m_temporary.clear();
}

bool WriteFileAtomic(const char* path, const void* data, std::size_t size, bool followLinks) {
    AtomicFileWriter writer;
    return writer.Open(path, followLinks) && writer.Write(data, size) && writer.Commit();
}

bool WriteFileUnsynced(const char* path, const void* data, std::size_t size) {
    AtomicFileWriter writer;
    return writer.Open(path) && writer.Write(data, size) && writer.CommitUnsynced();
}

} // namespace platform
