#include "platform/AtomicFileWriter.h"

#include "platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A hidden name beside the target, unique to this process and this call.
std::string MakeTemporaryPath(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.size() > 100) name.clear(); // the temporary must stay within the name limit
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char unique[64];
    snprintf(unique, sizeof unique, ".~%x%x%lx.tmp", static_cast<unsigned>(getpid()),
             counter.fetch_add(1), static_cast<unsigned long>(now.tv_nsec));
    return folder + "." + name + unique;
}

// The file that receives the content: a link's target, so that the link stays.
std::string FindWrittenFile(const std::string& osPath) {
    struct stat status;
    if (lstat(osPath.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return osPath;
    char* real = realpath(osPath.c_str(), nullptr);
    if (!real) return osPath;
    std::string target = real;
    std::free(real);
    return target;
}

} // namespace

bool AtomicFileWriter::Open(const char* path) {
    return OpenOsPath(ToOsPath(path));
}

bool AtomicFileWriter::OpenOsPath(const std::string& os) {
    Discard();
    if (os.empty() || os.back() == '/') return false;
    std::string target = FindWrittenFile(os);
    struct stat status;
    bool exists = stat(target.c_str(), &status) == 0;
    if (exists && (!S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR) == 0)) return false;

    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = MakeTemporaryPath(target);
        int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (exists) fchmod(file, status.st_mode & 07777);
        m_file = fdopen(file, "wb");
        if (!m_file) {
            close(file);
            unlink(temporary.c_str());
            return false;
        }
        m_target = std::move(target);
        m_temporary = std::move(temporary);
        return true;
    }
    return false;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    return m_file && (size == 0 || std::fwrite(data, 1, size, m_file) == size);
}

bool AtomicFileWriter::Commit() {
    if (!m_file) return false;
    bool written = !std::ferror(m_file) && std::fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    written = std::fclose(m_file) == 0 && written;
    m_file = nullptr;
    bool replaced = written && rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (!replaced) unlink(m_temporary.c_str());
    m_target.clear();
    m_temporary.clear();
    return replaced;
}

void AtomicFileWriter::Discard() {
    if (!m_file) return;
    std::fclose(m_file);
    m_file = nullptr;
    unlink(m_temporary.c_str());
    m_target.clear();
    m_temporary.clear();
}

bool WriteFileAtomic(const char* path, const void* data, std::size_t size) {
    AtomicFileWriter writer;
    return writer.Open(path) && writer.Write(data, size) && writer.Commit();
}

} // namespace platform
