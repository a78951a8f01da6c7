#pragma once
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

// A plain blocking TCP client on 127.0.0.1, written with the OS's own calls so
// that servers are checked from outside the layer under test. A source address
// (network order) other than INADDR_ANY makes the client a peer from outside the
// loopback.
class LoopbackClient {
public:
    explicit LoopbackClient(int port, int timeoutMs = 10000, in_addr_t from = INADDR_ANY) {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        if (from != INADDR_ANY) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            source.sin_addr.s_addr = from;
            if (bind(m_fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) return;
        }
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

// An IPv4 address (network order) of this machine outside the loopback;
// INADDR_ANY when it has none.
inline in_addr_t FindOutsideAddress() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return INADDR_ANY;
    in_addr_t found = INADDR_ANY;
    for (const ifaddrs* item = interfaces; item && found == INADDR_ANY; item = item->ifa_next) {
        if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET) continue;
        const in_addr_t address =
            reinterpret_cast<const sockaddr_in*>(item->ifa_addr)->sin_addr.s_addr;
        if (ntohl(address) >> 24 != IN_LOOPBACKNET) found = address;
    }
    freeifaddrs(interfaces);
    return found;
}

// Sends one request and answers everything the server sends back.
inline std::string Exchange(int port, const std::string& request) {
    LoopbackClient client(port);
    if (!client.IsConnected() || !client.Send(request)) return "<no connection>";
    return client.ReceiveAll();
}
