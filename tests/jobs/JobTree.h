#pragma once
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/TempTree.h"
#include "core/text/SStringArray.h"

// A fresh folder for the files a job edits, and the job's command line.
class JobTree : public TempTree {
protected:
    void TearDown() override {
        for (const std::string& folder : m_locked)
            chmod(Os(folder).c_str(), 0755);
        TempTree::TearDown();
    }
    // The command line of a job: its switch, then the arguments.
    static SStringArray CommandLine(std::initializer_list<std::string> words) {
        SStringArray arguments;
        for (const std::string& word : words)
            arguments.Add(word.c_str());
        return arguments;
    }
    // The file's inode: a file written again through a temporary file gets a new one.
    ino_t InodeOf(const std::string& relative) const {
        struct stat status {};
        stat(Os(relative).c_str(), &status);
        return status.st_ino;
    }
    // Makes the folder read-only.
    void MakeReadOnly(const std::string& relative) {
        chmod(Os(relative).c_str(), 0555);
        m_locked.push_back(relative);
    }

    // While it lives no file of the process grows past a few bytes, so that writes
    // fail for every user, root included, whom a read-only folder does not stop.
    class WritesFail {
    public:
        WritesFail() {
            getrlimit(RLIMIT_FSIZE, &m_old);
            rlimit small = m_old;
            small.rlim_cur = kLimit;
            setrlimit(RLIMIT_FSIZE, &small);
            m_handler = std::signal(SIGXFSZ, SIG_IGN);
        }
        ~WritesFail() {
            setrlimit(RLIMIT_FSIZE, &m_old);
            std::signal(SIGXFSZ, m_handler);
        }
        WritesFail(const WritesFail&) = delete;
        WritesFail& operator=(const WritesFail&) = delete;

    private:
        static constexpr rlim_t kLimit = 4;
        rlimit m_old{};
        void (*m_handler)(int) = nullptr;
    };

private:
    std::vector<std::string> m_locked;
};
