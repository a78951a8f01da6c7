#include "platform/Socket.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/Window.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Bytes that closing reads and drops at most.
constexpr int kMaxDrainedBytes = 1 << 20;
// Milliseconds between tries to post an event that found its queue full.
constexpr int kRetryInterval = 10;

bool IsRetryable(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

std::atomic<void (*)(SocketHandle, int)> BeforeWatchLook{nullptr};

struct SOCKETREC {
    int fd = -1;
    bool listening = false;
    HWND window = nullptr;
    std::uint32_t message = 0;
    int events = 0;
    bool armed = false; // the next event may be posted
    bool ended = false; // the peer has closed: nothing more to watch
    int unposted = 0;   // the event reported and not posted yet
};

// The process's sockets, and the thread that turns their events into messages.
// Never destroyed: the thread runs until the process ends.
class SocketTable {
public:
    static SocketTable& Get() {
        static SocketTable* table = new SocketTable;
        return *table;
    }

    SocketHandle Add(int fd, bool listening) {
        std::lock_guard lock(m_lock);
        SocketHandle handle = ++m_lastHandle;
        m_sockets[handle] = {fd, listening};
        return handle;
    }
    int FindFd(SocketHandle socket) {
        std::lock_guard lock(m_lock);
        auto found = m_sockets.find(socket);
        return found == m_sockets.end() ? -1 : found->second.fd;
    }
    // Forgets the socket and answers its descriptor, which the caller closes.
    int Remove(SocketHandle socket) {
        std::lock_guard lock(m_lock);
        auto found = m_sockets.find(socket);
        if (found == m_sockets.end()) return -1;
        int fd = found->second.fd;
        m_sockets.erase(found);
        Wake();
        return fd;
    }
    bool Select(SocketHandle socket, HWND window, std::uint32_t message, int events) {
        std::lock_guard lock(m_lock);
        auto found = m_sockets.find(socket);
        if (found == m_sockets.end()) return false;
        SOCKETREC& record = found->second;
        record.window = window;
        record.message = message;
        record.events = events;
        record.armed = true;
        record.unposted = 0;
        Wake();
        return true;
    }
    // The call that answers an event has been made: the next one may come.
    void Rearm(SocketHandle socket) {
        std::lock_guard lock(m_lock);
        auto found = m_sockets.find(socket);
        if (found == m_sockets.end() || found->second.armed) return;
        found->second.armed = true;
        Wake();
    }

private:
    SocketTable() {
        m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        m_watcher = std::thread([this] { Watch(); });
    }

    void Wake() {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = write(m_wakeFd, &one, sizeof one);
    }

    // What to wait for on a socket; 0 when it is not watched.
    static short GetPollEvents(const SOCKETREC& record) {
        if (!record.window || !record.armed || record.ended) return 0;
        if (record.listening) return record.events & FD_ACCEPT ? POLLIN : 0;
        short wanted = 0;
        if (record.events & FD_READ) wanted |= POLLIN;
        if (record.events & FD_CLOSE) wanted |= POLLRDHUP;
        return wanted;
    }

    void Watch() {
        std::vector<pollfd> polls;
        std::vector<SocketHandle> handles;
        for (;;) {
            polls.assign(1, {m_wakeFd, POLLIN, 0});
            handles.assign(1, 0);
            {
                std::lock_guard lock(m_lock);
                for (const auto& [handle, record] : m_sockets) {
                    if (short wanted = GetPollEvents(record)) {
                        polls.push_back({record.fd, wanted, 0});
                        handles.push_back(handle);
                    }
                }
            }
            if (poll(polls.data(), polls.size(), m_retry ? kRetryInterval : -1) < 0) continue;
            if (polls[0].revents) {
                std::uint64_t count;
                [[maybe_unused]] ssize_t got = read(m_wakeFd, &count, sizeof count);
            }
            std::lock_guard lock(m_lock);
            for (size_t i = 1; i < polls.size(); i++)
                if (polls[i].revents) Report(handles[i], polls[i].fd);
            m_retry = PostEvents();
        }
    }

    // Takes the event that a ready socket stands for, then waits for its answer.
    void Report(SocketHandle socket, int fd) {
        auto found = m_sockets.find(socket);
        if (found == m_sockets.end() || found->second.fd != fd) return;
        SOCKETREC& record = found->second;
        if (!GetPollEvents(record)) return;
        record.armed = false;
        int event = 0;
        if (record.listening) {
            event = FD_ACCEPT;
        } else {
            if (auto seam = BeforeWatchLook.load()) seam(socket, fd);
            // Only the peer's end wakes a socket whose reads are unwanted; its
            // last bytes are then gone too.
            const Waiting waiting = record.events & FD_READ ? PeekWaiting(fd) : Waiting::kEnd;
            if (waiting == Waiting::kBytes) {
                event = FD_READ;
            } else if (waiting == Waiting::kEnd) {
                record.ended = true;
                if (record.events & FD_CLOSE) event = FD_CLOSE;
            } else {
                // A read since the wait took the bytes it saw: nothing has happened.
                record.armed = true;
            }
        }
        record.unposted = event;
    }

    enum class Waiting { kBytes, kNothing, kEnd };
    // What a connection holds for its reader: bytes, nothing yet, or its end
    // (the peer has closed, or the connection has failed).
    static Waiting PeekWaiting(int fd) {
        char byte;
        ssize_t peeked = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked > 0) return Waiting::kBytes;
        return peeked < 0 && IsRetryable(errno) ? Waiting::kNothing : Waiting::kEnd;
    }

    // Posts the events reported and not posted yet; true when some found their
    // queue full. Such an event is kept, not lost, or its socket would never be
    // reported again.
    bool PostEvents() {
        bool left = false;
        for (auto& [handle, record] : m_sockets) {
            if (!record.unposted) continue;
            if (PostMessage(record.window, record.message, handle, record.unposted) ||
                !IsWindow(record.window))
                record.unposted = 0;
            else
                left = true;
        }
        return left;
    }

    std::mutex m_lock;
    std::map<SocketHandle, SOCKETREC> m_sockets;
    SocketHandle m_lastHandle = 0;
    int m_wakeFd = -1;
    bool m_retry = false; // some event waits for room in its queue
    std::thread m_watcher;
};

int GetRemainingTime(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for the socket to be ready for events; false when the time is up.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    int left = GetRemainingTime(deadline);
    if (left == 0) return false;
    pollfd ready{fd, events, 0};
    return poll(&ready, 1, left) >= 0 || errno == EINTR;
}

} // namespace

SocketHandle OpenListeningSocket(const char* address, int port, int backlog, int* boundPort) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(std::uint16_t(port));
    if (!address || port < 0 || port > 65535 || inet_pton(AF_INET, address, &where.sin_addr) != 1)
        return 0;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return 0;
    // A port whose last connections still linger may be taken again at once.
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t size = sizeof where;
    auto* name = reinterpret_cast<sockaddr*>(&where);
    if (bind(fd, name, sizeof where) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, name, &size) != 0) {
        close(fd);
        return 0;
    }
    if (boundPort) *boundPort = ntohs(where.sin_port);
    return SocketTable::Get().Add(fd, /*listening=*/true);
}

SocketHandle AcceptConnection(SocketHandle listener) {
    SocketTable& table = SocketTable::Get();
    int fd = table.FindFd(listener);
    if (fd < 0) return 0;
    int connection = accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    table.Rearm(listener);
    return connection < 0 ? 0 : table.Add(connection, /*listening=*/false);
}

bool IsLoopbackPeer(SocketHandle connection) {
    int fd = SocketTable::Get().FindFd(connection);
    if (fd < 0) return false;
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
    return peer.sin_family == AF_INET && (ntohl(peer.sin_addr.s_addr) >> 24) == IN_LOOPBACKNET;
}

void CloseSocket(SocketHandle socket) {
    int fd = SocketTable::Get().Remove(socket);
    if (fd < 0) return;
    char buffer[4096];
    ssize_t got;
    for (int drained = 0; drained < kMaxDrainedBytes; drained += int(got))
        if ((got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) <= 0) break;
    shutdown(fd, SHUT_RDWR);
    close(fd);
}

bool SelectSocketMessages(SocketHandle socket, HWND window, std::uint32_t message, int events) {
    return SocketTable::Get().Select(socket, window, message, events);
}

int SendAll(SocketHandle socket, const void* data, int length, int timeout) {
    int fd = SocketTable::Get().FindFd(socket);
    if (fd < 0 || length < 1) return 0;
    auto* bytes = static_cast<const char*>(data);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    int sent = 0;
    while (sent < length) {
        ssize_t done = send(fd, bytes + sent, size_t(length - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (done > 0) {
            sent += int(done);
        } else if (done < 0 && !IsRetryable(errno)) {
            break;
        } else if (!WaitFor(fd, POLLOUT, deadline)) {
            break;
        }
    }
    return sent;
}

int ReceiveAll(SocketHandle socket, void* buffer, int size, int timeout) {
    SocketTable& table = SocketTable::Get();
    int fd = table.FindFd(socket);
    if (fd < 0 || size < 1) return 0;
    auto* bytes = static_cast<char*>(buffer);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    int received = 0;
    while (received < size) {
        ssize_t done = recv(fd, bytes + received, size_t(size - received), MSG_DONTWAIT);
        if (done > 0) {
            received += int(done);
        } else if (done == 0 || !IsRetryable(errno)) {
            break;
        } else if (!WaitFor(fd, POLLIN, deadline)) {
            break;
        }
    }
    table.Rearm(socket);
    return received;
}

void SetSocketWatchSeam(void (*beforeLook)(SocketHandle socket, int fd)) {
    BeforeWatchLook = beforeLook;
}

int WaitSocketData(SocketHandle socket, int timeout) {
    int fd = SocketTable::Get().FindFd(socket);
    if (fd < 0) return 0;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout);
    for (;;) {
        int waiting = 0;
        if (ioctl(fd, FIONREAD, &waiting) != 0) return 0;
        if (waiting > 0) return waiting;
        int left = GetRemainingTime(deadline);
        if (left == 0) return 0;
        pollfd ready{fd, POLLIN, 0};
        int result = poll(&ready, 1, left);
        if (result < 0 && errno != EINTR) return 0;
        // Readable with nothing to read: the peer has closed.
        if (result > 0 && (ready.revents & (POLLERR | POLLHUP | POLLNVAL) ||
                           (ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0)))
            return 0;
    }
}

} // namespace platform
