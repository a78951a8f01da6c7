#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

// A plain blocking TCP client on 127.0.0.1, written with the OS's own calls so
// that servers are checked from outside the layer under test.
class LoopbackClient {
public:
    explicit LoopbackClient(int port, int timeoutMs = 10000) {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(uint16_t(port));
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
    }
    ~LoopbackClient() { Close(); }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool IsConnected() const { return m_connected; }
    int GetFd() const { return m_fd; }
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t done = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (done <= 0) return false;
            sent += size_t(done);
        }
        return true;
    }
    // Everything until the server closes the connection (or the time-out).
    std::string ReceiveAll() {
        std::string bytes;
        char buffer[65536];
        ssize_t got;
        while ((got = recv(m_fd, buffer, sizeof buffer, 0)) > 0)
            bytes.append(buffer, size_t(got));
        m_reset = got < 0;
        return bytes;
    }
    // Whether the last ReceiveAll ended with an error (reset or time-out).
    bool WasReset() const { return m_reset; }
    void Close() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    bool m_reset = false;
};

// Sends one request and answers everything the server sends back.
inline std::string Exchange(int port, const std::string& request) {
    LoopbackClient client(port);
    if (!client.IsConnected() || !client.Send(request)) return "<no connection>";
    return client.ReceiveAll();
}
