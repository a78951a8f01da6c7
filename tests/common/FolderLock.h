#pragma once
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

// Holds an exclusive lock on "<folder>.lock" for its life. Test processes run side
// by side, and some tests share a folder beside the test program that the program
// itself looks for: each takes the lock before touching it.
class FolderLock {
public:
    explicit FolderLock(std::string folder) {
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        m_file = open((folder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kMode);
        if (m_file < 0) return;
        while (flock(m_file, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (m_file >= 0) close(m_file);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    static constexpr mode_t kMode = 0600;
    int m_file = -1;
};
