#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// An HTTP server on 127.0.0.1 for the answers a file server cannot give (endless,
// trickling, lying about their length), written with the OS's own calls on a
// thread of its own. Each request's headers are read, then the answer writes
// what it likes with Send and Pause, which answer false once the client or the
// server is gone. One connection at a time.
class LoopbackServer {
public:
    using Answer = std::function<void(LoopbackServer& server)>;

    explicit LoopbackServer(Answer answer) : m_answer(std::move(answer)) {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof where;
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
            listen(m_listener, 8) != 0 ||
            getsockname(m_listener, reinterpret_cast<sockaddr*>(&where), &length) != 0)
            return;
        m_port = ntohs(where.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = true;
            if (m_client >= 0) shutdown(m_client, SHUT_RDWR);
        }
        m_wake.notify_all();
        shutdown(m_listener, SHUT_RDWR);
        if (m_thread.joinable()) m_thread.join();
        close(m_listener);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int GetPort() const { return m_port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int GetRequestCount() const { return m_requests; }

    // For the answer, on the server's thread.
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t done = send(m_client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (done <= 0) return false;
            sent += size_t(done);
        }
        return true;
    }
    bool Pause(int milliseconds) {
        std::unique_lock<std::mutex> guard(m_lock);
        return !m_wake.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                [this] { return m_stopping; });
    }

private:
    void Serve() {
        for (;;) {
            int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (m_stopping) {
                    close(client);
                    return;
                }
                m_client = client;
            }
            if (ReadRequest()) {
                m_requests++;
                m_answer(*this);
            }
            std::lock_guard<std::mutex> guard(m_lock);
            close(m_client);
            m_client = -1;
        }
    }
    // Reads up to the blank line that ends the request's headers.
    bool ReadRequest() {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t got = recv(m_client, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            request.append(buffer, size_t(got));
        }
        return true;
    }

    Answer m_answer;
    int m_listener = -1;
    int m_client = -1;
    int m_port = 0;
    std::atomic<int> m_requests = 0;
    bool m_stopping = false;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::thread m_thread;
};
