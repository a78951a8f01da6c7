#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <sys/socket.h>
#include <thread>

#include "TestWindows.h"
#include "common/LoopbackClient.h"
#include "platform/MessageLoop.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kListenMessage = WM_APP + 1;
constexpr std::uint32_t kConnectionMessage = WM_APP + 2;

class SocketTest : public TestWindows {
protected:
    void SetUp() override {
        TestWindows::SetUp();
        m_window = Make();
        m_listener = platform::OpenListeningSocket("127.0.0.1", 0, 16, &m_port);
        ASSERT_NE(m_listener, 0u);
        ASSERT_GT(m_port, 0);
        ASSERT_TRUE(platform::SelectSocketMessages(m_listener, m_window, kListenMessage,
                                                   platform::FD_ACCEPT));
    }
    void TearDown() override {
        platform::CloseSocket(m_listener);
        TestWindows::TearDown();
    }

    // The next message of a number, waiting at most timeout; false when none came.
    bool WaitForMessage(std::uint32_t message, MSG& msg, std::chrono::milliseconds timeout = 5s) {
        Clock::time_point deadline = Clock::now() + timeout;
        do {
            if (platform::PeekMessage(msg, nullptr, message, message)) return true;
            std::this_thread::sleep_for(1ms);
        } while (Clock::now() < deadline);
        return false;
    }
    // The event of the next connection message, or 0 when none came in time.
    int NextConnectionEvent(std::chrono::milliseconds timeout = 5s) {
        MSG msg;
        return WaitForMessage(kConnectionMessage, msg, timeout) ? int(msg.lParam & 0xFFFF) : 0;
    }
    // Accepts the connection that a client has made, with its messages wanted.
    platform::SocketHandle AcceptOne() {
        MSG msg;
        if (!WaitForMessage(kListenMessage, msg)) return 0;
        EXPECT_EQ(msg.wParam, m_listener);
        EXPECT_EQ(msg.lParam & 0xFFFF, platform::FD_ACCEPT);
        platform::SocketHandle connection = platform::AcceptConnection(m_listener);
        platform::SelectSocketMessages(connection, m_window, kConnectionMessage,
                                       platform::FD_READ | platform::FD_CLOSE);
        return connection;
    }

    HWND m_window = nullptr;
    platform::SocketHandle m_listener = 0;
    int m_port = 0;
};

TEST_F(SocketTest, ListeningNeedsAFreePortAndAnAddress) {
    int port = 0;
    EXPECT_EQ(platform::OpenListeningSocket("127.0.0.1", m_port, 4, &port), 0u);
    EXPECT_EQ(platform::OpenListeningSocket("localhost", 0, 4, &port), 0u);
    EXPECT_EQ(platform::OpenListeningSocket(nullptr, 0, 4, &port), 0u);
    EXPECT_EQ(platform::OpenListeningSocket("127.0.0.1", 70000, 4, &port), 0u);
    platform::SocketHandle other = platform::OpenListeningSocket("127.0.0.1", 0, 4, &port);
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, m_listener);
    EXPECT_NE(port, m_port);
    platform::CloseSocket(other);
}

TEST_F(SocketTest, AcceptIsNotifiedOnceUntilAnswered) {
    LoopbackClient first(m_port);
    LoopbackClient second(m_port);
    ASSERT_TRUE(first.IsConnected() && second.IsConnected());
    MSG msg;
    ASSERT_TRUE(WaitForMessage(kListenMessage, msg));
    EXPECT_FALSE(WaitForMessage(kListenMessage, msg, 100ms));
    platform::SocketHandle one = platform::AcceptConnection(m_listener);
    EXPECT_NE(one, 0u);
    ASSERT_TRUE(WaitForMessage(kListenMessage, msg));
    platform::SocketHandle two = platform::AcceptConnection(m_listener);
    EXPECT_NE(two, 0u);
    EXPECT_NE(one, two);
    EXPECT_EQ(platform::AcceptConnection(m_listener), 0u);
    platform::CloseSocket(one);
    platform::CloseSocket(two);
}

// A notification that finds the window's queue full is not lost: it comes once
// there is room again, or the server would never accept another connection.
TEST_F(SocketTest, ANotificationThatFindsTheQueueFullComesLater) {
    constexpr std::uint32_t kFiller = WM_APP + 3;
    int posted = 0;
    while (platform::PostMessage(m_window, kFiller, 0, 0))
        posted++;
    ASSERT_EQ(posted, platform::kMaxPostedMessages);
    LoopbackClient client(m_port);
    ASSERT_TRUE(client.IsConnected());
    std::this_thread::sleep_for(200ms);
    MSG msg;
    while (platform::PeekMessage(msg, nullptr, kFiller, kFiller)) {
    }
    ASSERT_TRUE(WaitForMessage(kListenMessage, msg));
    platform::SocketHandle connection = platform::AcceptConnection(m_listener);
    EXPECT_NE(connection, 0u);
    platform::CloseSocket(connection);
}

TEST_F(SocketTest, DataAndTheEndOfAConnectionAreNotified) {
    LoopbackClient client(m_port);
    platform::SocketHandle connection = AcceptOne();
    ASSERT_NE(connection, 0u);
    ASSERT_TRUE(client.Send("hello"));

    MSG msg;
    ASSERT_TRUE(WaitForMessage(kConnectionMessage, msg));
    EXPECT_EQ(msg.wParam, connection);
    EXPECT_EQ(msg.lParam & 0xFFFF, platform::FD_READ);
    EXPECT_EQ(platform::WaitSocketData(connection, 1000), 5);
    char buffer[16] = {};
    EXPECT_EQ(platform::ReceiveAll(connection, buffer, 5, 1000), 5);
    EXPECT_STREQ(buffer, "hello");

    client.Close();
    EXPECT_EQ(NextConnectionEvent(), platform::FD_CLOSE);
    // A closed peer ends the wait at once.
    Clock::time_point start = Clock::now();
    EXPECT_EQ(platform::WaitSocketData(connection, 3000), 0);
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_EQ(NextConnectionEvent(100ms), 0);
    platform::CloseSocket(connection);
}

TEST_F(SocketTest, ReceivingAsksForTheNextReadNotification) {
    LoopbackClient client(m_port);
    platform::SocketHandle connection = AcceptOne();
    ASSERT_TRUE(client.Send("ab"));
    MSG msg;
    ASSERT_TRUE(WaitForMessage(kConnectionMessage, msg));
    ASSERT_TRUE(client.Send("cd"));
    EXPECT_EQ(NextConnectionEvent(100ms), 0);
    char buffer[4];
    EXPECT_EQ(platform::ReceiveAll(connection, buffer, 1, 1000), 1);
    EXPECT_EQ(NextConnectionEvent(), platform::FD_READ);
    EXPECT_EQ(platform::WaitSocketData(connection, 0), 3);
    platform::CloseSocket(connection);
}

// The socket whose waiting bytes the watch's seam reads once, and how many it read.
std::atomic<platform::SocketHandle> SeamReads{0};
std::atomic<int> SeamTook{-1};

void ReadWhatWaits(platform::SocketHandle socket, int fd) {
    char buffer[16];
    platform::SocketHandle wanted = socket;
    if (SeamReads.compare_exchange_strong(wanted, 0))
        SeamTook = int(recv(fd, buffer, sizeof buffer, MSG_DONTWAIT));
}

// The program reads a connection's bytes between the watch's wait and its look
// at the socket, as a handler reading on its own does on a loaded machine: the
// connection is still open, and its next bytes and its end are notified.
TEST_F(SocketTest, BytesReadWhileTheWatchWakesDoNotEndTheConnection) {
    LoopbackClient client(m_port);
    platform::SocketHandle connection = AcceptOne();
    ASSERT_NE(connection, 0u);
    ASSERT_TRUE(client.Send("hello"));
    MSG msg;
    ASSERT_TRUE(WaitForMessage(kConnectionMessage, msg));

    SeamReads = connection;
    platform::SetSocketWatchSeam(ReadWhatWaits);
    // Reading one byte asks for the next notification; the watch finds the four
    // still waiting, and the seam takes them before the watch looks.
    char buffer[16] = {};
    ASSERT_EQ(platform::ReceiveAll(connection, buffer, 1, 0), 1);
    const Clock::time_point deadline = Clock::now() + 5s;
    while (SeamTook < 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    platform::SetSocketWatchSeam(nullptr);
    ASSERT_EQ(SeamTook, 4);
    EXPECT_EQ(NextConnectionEvent(200ms), 0) << "an event for a connection with nothing new";

    ASSERT_TRUE(client.Send("more"));
    EXPECT_EQ(NextConnectionEvent(), platform::FD_READ);
    EXPECT_EQ(platform::ReceiveAll(connection, buffer, 4, 1000), 4);
    EXPECT_EQ(std::string(buffer, 4), "more");
    client.Close();
    EXPECT_EQ(NextConnectionEvent(), platform::FD_CLOSE);
    platform::CloseSocket(connection);
}

TEST_F(SocketTest, WaitsEndWithTheirTimeOut) {
    LoopbackClient client(m_port);
    platform::SocketHandle connection = AcceptOne();
    Clock::time_point start = Clock::now();
    EXPECT_EQ(platform::WaitSocketData(connection, 100), 0);
    char buffer[4];
    EXPECT_EQ(platform::ReceiveAll(connection, buffer, 4, 100), 0);
    EXPECT_GE(Clock::now() - start, 200ms);
    EXPECT_LT(Clock::now() - start, 2s);
    platform::CloseSocket(connection);
}

TEST_F(SocketTest, SentBytesArriveWholeAndClosingEndsTheConnectionCleanly) {
    LoopbackClient client(m_port);
    platform::SocketHandle connection = AcceptOne();
    std::string big(3 << 20, 'x');
    for (size_t i = 0; i < big.size(); i += 4096)
        big[i] = char('a' + i / 4096 % 26);
    std::string received;
    std::thread reader([&] { received = client.ReceiveAll(); });
    // Bytes the client sent and nobody read must not turn the end into a reset.
    ASSERT_TRUE(client.Send("unread request"));
    EXPECT_EQ(platform::SendAll(connection, big.data(), int(big.size()), 5000), int(big.size()));
    platform::CloseSocket(connection);
    reader.join();
    EXPECT_FALSE(client.WasReset());
    EXPECT_TRUE(received == big);
}

TEST_F(SocketTest, SendingToAClosedPeerFailsQuietly) {
    LoopbackClient client(m_port);
    platform::SocketHandle connection = AcceptOne();
    client.Close();
    std::string data(1 << 20, 'x');
    int sent = 0;
    for (int i = 0; i < 8 && sent < int(data.size()); i++)
        sent = platform::SendAll(connection, data.data(), int(data.size()), 200);
    EXPECT_LT(sent, int(data.size()));
    platform::CloseSocket(connection);
}

TEST_F(SocketTest, ClosedSocketsAreUnknown) {
    LoopbackClient client(m_port);
    platform::SocketHandle connection = AcceptOne();
    platform::CloseSocket(connection);
    char buffer[4];
    EXPECT_EQ(platform::WaitSocketData(connection, 1000), 0);
    EXPECT_EQ(platform::ReceiveAll(connection, buffer, 4, 1000), 0);
    EXPECT_EQ(platform::SendAll(connection, "x", 1, 1000), 0);
    EXPECT_FALSE(platform::SelectSocketMessages(connection, m_window, kConnectionMessage,
                                                platform::FD_READ));
    EXPECT_EQ(platform::AcceptConnection(connection), 0u);
    platform::CloseSocket(connection);
    EXPECT_TRUE(client.ReceiveAll().empty());
    EXPECT_FALSE(client.WasReset());
}

} // namespace

TEST_F(SocketTest, OnlyAConnectionFromTheLoopbackIsALoopbackPeer) {
    LoopbackClient client(m_port);
    ASSERT_TRUE(client.IsConnected());
    platform::SocketHandle connection = AcceptOne();
    ASSERT_NE(connection, 0u);
    EXPECT_TRUE(platform::IsLoopbackPeer(connection));
    EXPECT_FALSE(platform::IsLoopbackPeer(m_listener)) << "a listening socket has no peer";
    platform::CloseSocket(connection);
    EXPECT_FALSE(platform::IsLoopbackPeer(connection)) << "a closed socket is unknown";
    EXPECT_FALSE(platform::IsLoopbackPeer(0));
}
