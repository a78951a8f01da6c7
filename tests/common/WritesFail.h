#pragma once
#include <sys/resource.h>

#include <csignal>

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
