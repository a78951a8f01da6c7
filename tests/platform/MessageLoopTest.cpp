/*
 * Exercises a thread's message queue from end to end: posting, filtering, sending between threads,
 * timers and an outside source of events. The test's own thread is one party and takes messages by
 * hand with GetMessage or PeekMessage; LoopThread is the other, with a window and a loop of its
 * own. A handler given to SetHandler answers for windows on both threads, so it runs on the thread
 * that owns the window. FakeSource feeds events into the loop and records how long each pump was
 * allowed to wait.
 */
#include "platform/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <thread>

#include "TestWindows.h"
#include "platform/Threads.h"
#include "platform/Window.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using MessageLoopTest = TestWindows;

// A thread with a window and a message loop that runs until WM_QUIT.
class LoopThread {
public:
    LoopThread() {
        std::promise<void> ready;
        // Started in the body and not in the initialiser list, because m_thread is declared first
        // and the lambda uses members that are constructed after it.
        m_thread = std::thread([this, &ready] {
            m_threadId = GetCurrentThreadId();
            m_window = platform::CreateWindow("TEST_WND", "loop", 0, HWND_MESSAGE);
            ready.set_value();
            MSG msg;
            // GetMessage gives 0 for WM_QUIT, which ends the loop before the message is stored, so
            // m_taken never holds the quit.
            while (platform::GetMessage(msg) > 0) {
                m_taken.push_back(msg);
                platform::DispatchMessage(msg);
            }
            platform::DestroyWindow(m_window);
        });
        // Until the promise is set, m_threadId and m_window hold nothing usable; waiting here lets
        // the getters read them without a lock once the constructor returns.
        ready.get_future().wait();
    }
    ~LoopThread() { Stop(); }
    // Posts the quit and joins. Messages posted before it are still taken first, and after the
    // join m_taken can be read without a lock. A second call, such as the destructor's after an
    // explicit Stop, finds nothing to join and returns.
    void Stop() {
        if (!m_thread.joinable()) return;
        platform::PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND GetWindow() const { return m_window; }
    std::uint32_t GetThreadId() const { return m_threadId; }
    // What the loop took, once it has stopped.
    const std::vector<MSG>& GetTaken() const { return m_taken; }

private:
    std::thread m_thread;
    std::uint32_t m_threadId = 0;
    HWND m_window = nullptr;
    std::vector<MSG> m_taken;
};

TEST_F(MessageLoopTest, PostedMessagesComeInOrderWithTheirParameters) {
    HWND window = Make();
    EXPECT_TRUE(platform::PostMessage(window, WM_USER, 1, -1));
    EXPECT_TRUE(platform::PostMessage(nullptr, WM_USER + 1, 2, 0));
    EXPECT_TRUE(platform::PostMessage(window, WM_TASK_DONE, 4, 0x123456789));
    SetHandler([](HWND, std::uint32_t message, WPARAM wParam, LPARAM) -> LRESULT {
        return message == WM_TASK_DONE ? LRESULT(wParam) * 10 : 0;
    });

    const MSG expected[] = {{window, WM_USER, 1, -1},
                            {nullptr, WM_USER + 1, 2, 0},
                            {window, WM_TASK_DONE, 4, 0x123456789}};
    std::uint32_t lastTime = 0;
    for (const MSG& want : expected) {
        SCOPED_TRACE(want.message);
        MSG msg;
        ASSERT_EQ(platform::GetMessage(msg), 1);
        EXPECT_EQ(msg.hwnd, want.hwnd);
        EXPECT_EQ(msg.message, want.message);
        EXPECT_EQ(msg.wParam, want.wParam);
        EXPECT_EQ(msg.lParam, want.lParam);
        EXPECT_GE(msg.time, lastTime);
        lastTime = msg.time;
        // The handler turns the 4 of WM_TASK_DONE into 40. The message without a window has no
        // procedure to go to, so dispatching it gives 0.
        EXPECT_EQ(platform::DispatchMessage(msg), want.message == WM_TASK_DONE ? 40 : 0);
    }
    // Only the window message reached the procedure.
    EXPECT_EQ(Received(WM_USER).size(), 1u);
    EXPECT_TRUE(Received(WM_USER + 1).empty());
}

TEST_F(MessageLoopTest, QuitComesOnceThePostedMessagesAreTaken) {
    platform::PostMessage(nullptr, WM_USER, 0, 0);
    // The quit is posted between two messages yet must come after both: it is held back until they
    // are taken, then given once with the 3 in wParam.
    platform::PostQuitMessage(3);
    platform::PostMessage(nullptr, WM_USER + 1, 0, 0);
    MSG msg;
    ASSERT_EQ(platform::GetMessage(msg), 1);
    ASSERT_EQ(platform::GetMessage(msg), 1);
    EXPECT_EQ(msg.message, WM_USER + 1u);
    ASSERT_EQ(platform::GetMessage(msg), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(platform::PeekMessage(msg));
}

TEST_F(MessageLoopTest, FiltersTakeOnlyTheirMessages) {
    HWND first = Make();
    HWND second = Make();
    struct CASE {
        const char* name;
        HWND window;
        std::uint32_t low, high, flags;
        std::uint32_t message; // the message taken, 0 for none
    };
    // PM_NOREMOVE leaves the queue as it is, so each case looks at the same four messages and
    // expects the oldest that passes. A range of 0 to 0 means no range; WM_USER + 1 to WM_USER + 5
    // skips WM_USER and finds WM_USER + 2.
    const CASE cases[] = {
        {"all", nullptr, 0, 0, PM_NOREMOVE, WM_USER},
        {"second window", second, 0, 0, PM_NOREMOVE, WM_USER + 2},
        {"thread only", HWND_THREAD_ONLY, 0, 0, PM_NOREMOVE, WM_APP},
        {"range", nullptr, WM_USER + 1, WM_USER + 5, PM_NOREMOVE, WM_USER + 2},
        {"window and range", first, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE, 0x201},
        {"input only", nullptr, 0, 0, PM_NOREMOVE | PM_QS_INPUT, 0x201},
        {"nothing in range", nullptr, 5, 9, PM_NOREMOVE, 0},
    };
    platform::PostMessage(first, WM_USER, 0, 0);
    platform::PostMessage(second, WM_USER + 2, 0, 0);
    platform::PostMessage(nullptr, WM_APP, 0, 0);
    platform::PostMessage(first, 0x201, 0, 0); // a left button press
    for (const CASE& test : cases) {
        SCOPED_TRACE(test.name);
        MSG msg;
        bool found = platform::PeekMessage(msg, test.window, test.low, test.high, test.flags);
        EXPECT_EQ(found, test.message != 0);
        if (found) {
            EXPECT_EQ(msg.message, test.message);
        }
    }
    // Removing takes them out one by one.
    MSG msg;
    ASSERT_TRUE(platform::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT));
    EXPECT_FALSE(platform::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT));
    // Reaches past the older WM_USER of the first window, which the unfiltered peek then finds
    // still waiting.
    ASSERT_EQ(platform::GetMessage(msg, second), 1);
    EXPECT_EQ(msg.message, WM_USER + 2u);
    ASSERT_TRUE(platform::PeekMessage(msg));
    EXPECT_EQ(msg.message, WM_USER);
}

TEST_F(MessageLoopTest, FilterWindowMustBelongToTheThread) {
    LoopThread other;
    MSG msg;
    // GetMessage reports a foreign window with -1, apart from the 0 of a quit, so a loop has to
    // test for more than 0 and not merely for non-zero.
    EXPECT_EQ(platform::GetMessage(msg, other.GetWindow()), -1);
    EXPECT_FALSE(platform::PeekMessage(msg, other.GetWindow()));
}

TEST_F(MessageLoopTest, FullQueueRefusesPosts) {
    for (int i = 0; i < platform::kMaxPostedMessages; i++)
        ASSERT_TRUE(platform::PostMessage(nullptr, WM_USER, i, 0));
    EXPECT_FALSE(platform::PostMessage(nullptr, WM_USER, 0, 0));
    MSG msg;
    // The limit counts waiting messages, not posts made: taking one makes room for one.
    ASSERT_TRUE(platform::PeekMessage(msg));
    EXPECT_TRUE(platform::PostMessage(nullptr, WM_USER, 0, 0));
}

TEST_F(MessageLoopTest, PostingOnceLeavesOneOfAKindWaiting) {
    HWND window = Make();
    HWND other = Make();
    // Nine posts leave three messages, as a different window or lParam makes another kind and an
    // exact repeat adds nothing. The repeats still return true, since one of their kind is
    // waiting.
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(platform::PostMessageOnce(window, WM_USER, 1, 2));
        EXPECT_TRUE(platform::PostMessageOnce(window, WM_USER, 1, 3));
        EXPECT_TRUE(platform::PostMessageOnce(other, WM_USER, 1, 2));
    }
    MSG msg;
    int waiting = 0;
    while (platform::PeekMessage(msg))
        waiting++;
    EXPECT_EQ(waiting, 3);
    EXPECT_TRUE(platform::PostMessageOnce(window, WM_USER, 1, 2));
    EXPECT_TRUE(platform::PeekMessage(msg));
    HWND gone = Make();
    platform::DestroyWindow(gone);
    EXPECT_FALSE(platform::PostMessageOnce(gone, WM_USER, 1, 2));
}

TEST_F(MessageLoopTest, PostingToNoQueueFails) {
    HWND gone = Make();
    platform::DestroyWindow(gone);
    EXPECT_FALSE(platform::PostMessage(gone, WM_USER, 0, 0));
    std::uint32_t ended = 0;
    std::thread([&] { ended = GetCurrentThreadId(); }).join();
    EXPECT_FALSE(platform::PostThreadMessage(ended, WM_USER, 0, 0));
}

TEST_F(MessageLoopTest, ThreadMessagesReachAnotherThreadsLoop) {
    LoopThread other;
    EXPECT_TRUE(platform::PostThreadMessage(other.GetThreadId(), WM_APP, 1, 2));
    EXPECT_TRUE(platform::PostMessage(other.GetWindow(), WM_APP + 1, 3, 4));
    other.Stop();
    ASSERT_EQ(other.GetTaken().size(), 2u);
    EXPECT_EQ(other.GetTaken()[0].message, WM_APP);
    EXPECT_EQ(other.GetTaken()[0].lParam, 2);
    EXPECT_EQ(other.GetTaken()[1].hwnd, other.GetWindow());
}

TEST_F(MessageLoopTest, SendingToOwnWindowCallsItAtOnce) {
    HWND window = Make();
    platform::PostMessage(window, WM_USER, 0, 0);
    SetHandler([](HWND, std::uint32_t message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == WM_USER + 1 ? LRESULT(wParam) + lParam : 0;
    });
    EXPECT_EQ(platform::SendMessage(window, WM_USER + 1, 40, 2), 42);
    // The send went straight to the procedure: the older posted WM_USER is neither dispatched on
    // the way nor lost, and the peek below still finds it.
    EXPECT_TRUE(Received(WM_USER).empty());
    MSG msg;
    EXPECT_TRUE(platform::PeekMessage(msg));
    EXPECT_EQ(platform::SendMessage(nullptr, WM_USER, 0, 0), 0);
}

TEST_F(MessageLoopTest, SendingToAnotherThreadWaitsForItsAnswer) {
    LoopThread other;
    std::atomic<std::uint32_t> answeredOn = 0;
    SetHandler([&](HWND, std::uint32_t message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message != WM_USER) return 0;
        // The pause makes a send that did not wait return before the answer of 42 exists.
        std::this_thread::sleep_for(20ms);
        answeredOn = GetCurrentThreadId();
        return LRESULT(wParam) * 2;
    });
    EXPECT_EQ(platform::SendMessage(other.GetWindow(), WM_USER, 21, 0), 42);
    EXPECT_EQ(answeredOn, other.GetThreadId());
    other.Stop();
    // A sent message is answered, never handed to the loop.
    EXPECT_TRUE(other.GetTaken().empty());
}

// 4 goes to the other thread, whose handler sends 40 back; this thread answers 41 from inside its
// own waiting SendMessage, and doubling gives 82. A wait that did not answer incoming sends would
// leave both threads stuck.
TEST_F(MessageLoopTest, ThreadsSendingToEachOtherAnswerWhileTheyWait) {
    HWND own = Make();
    LoopThread other;
    SetHandler([&](HWND window, std::uint32_t message, WPARAM wParam, LPARAM) -> LRESULT {
        if (message != WM_USER) return 0;
        if (window == own) return LRESULT(wParam) + 1;
        return platform::SendMessage(own, WM_USER, wParam * 10, 0) * 2;
    });
    EXPECT_EQ(platform::SendMessage(other.GetWindow(), WM_USER, 4, 0), 82);
}

TEST_F(MessageLoopTest, SendingToAThreadThatEndsWithoutAnsweringGivesZero) {
    std::promise<HWND> made;
    std::thread worker([&] {
        made.set_value(platform::CreateWindow(kClass, "", 0, HWND_MESSAGE));
        // The thread stays alive without taking messages, long enough for the send to be waiting
        // when it ends.
        std::this_thread::sleep_for(100ms);
    });
    HWND window = made.get_future().get();
    SetHandler([](HWND, std::uint32_t, WPARAM, LPARAM) -> LRESULT { return 9; });
    EXPECT_EQ(platform::SendMessage(window, WM_USER, 0, 0), 0);
    worker.join();
    EXPECT_TRUE(Received(WM_USER).empty());
}

TEST_F(MessageLoopTest, TimersTickUntilKilled) {
    HWND window = Make();
    ASSERT_TRUE(platform::SetTimer(window, 12, 20));
    Clock::time_point start = Clock::now();
    for (int tick = 0; tick < 3; tick++) {
        MSG msg;
        ASSERT_EQ(platform::GetMessage(msg), 1);
        EXPECT_EQ(msg.hwnd, window);
        EXPECT_EQ(msg.message, WM_TIMER);
        EXPECT_EQ(msg.wParam, 12u);
    }
    auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, 60ms);
    EXPECT_LT(elapsed, 2s);

    EXPECT_TRUE(platform::KillTimer(window, 12));
    EXPECT_FALSE(platform::KillTimer(window, 12));
    std::this_thread::sleep_for(40ms);
    MSG msg;
    EXPECT_FALSE(platform::PeekMessage(msg));
}

TEST_F(MessageLoopTest, TimerSetAgainRestartsAndShortIntervalsAreClamped) {
    HWND window = Make();
    ASSERT_TRUE(platform::SetTimer(window, 1, 1000));
    // The same window and id name one timer, so this replaces the interval of 1000 and adds no
    // second timer, as the single successful kill below shows. The interval of 0 is raised to
    // kMinTimerInterval.
    ASSERT_TRUE(platform::SetTimer(window, 1, 0));
    Clock::time_point start = Clock::now();
    MSG msg;
    ASSERT_EQ(platform::GetMessage(msg), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(platform::kMinTimerInterval));
    EXPECT_LT(Clock::now() - start, 500ms);
    EXPECT_TRUE(platform::KillTimer(window, 1));
    EXPECT_FALSE(platform::KillTimer(window, 1));
}

TEST_F(MessageLoopTest, TimersOnlyForOwnWindows) {
    LoopThread other;
    EXPECT_FALSE(platform::SetTimer(other.GetWindow(), 1, 10));
    EXPECT_FALSE(platform::SetTimer(nullptr, 1, 10));
}

TEST_F(MessageLoopTest, PostedMessagesComeBeforeADueTimer) {
    HWND window = Make();
    platform::SetTimer(window, 1, 10);
    // Twice the interval passes, so the timer is already due when the message is posted, and the
    // post still has to win.
    std::this_thread::sleep_for(20ms);
    platform::PostMessage(window, WM_USER, 0, 0);
    MSG msg;
    ASSERT_EQ(platform::GetMessage(msg), 1);
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_EQ(platform::GetMessage(msg), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
}

// Stands for the window system: events added from any thread are posted when
// the loop pumps it.
class FakeSource : public platform::MessageSource {
public:
    // Waits until an event is added or Wake is called, for at most timeout milliseconds, or
    // without limit when it is negative. The events are taken out under the lock but posted after
    // it is released: should posting lead back to Wake, which takes the same lock, the thread
    // would otherwise block itself.
    void Pump(int timeout) override {
        std::vector<MSG> events;
        {
            std::unique_lock lock(m_lock);
            m_timeouts.push_back(timeout);
            auto ready = [&] { return m_woken || !m_events.empty(); };
            if (timeout < 0)
                m_changed.wait(lock, ready);
            else
                m_changed.wait_for(lock, std::chrono::milliseconds(timeout), ready);
            // m_woken stays set until a pump clears it here, so a Wake that comes before the wait
            // begins is not lost.
            m_woken = false;
            events.swap(m_events);
        }
        for (const MSG& msg : events)
            platform::PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
    bool TakeInput() override { return false; }
    void Wake() override {
        std::lock_guard lock(m_lock);
        m_woken = true;
        m_changed.notify_all();
    }
    void Add(MSG msg) {
        std::lock_guard lock(m_lock);
        m_events.push_back(msg);
        m_changed.notify_all();
    }
    std::vector<int> GetTimeouts() {
        std::lock_guard lock(m_lock);
        return m_timeouts;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_woken = false;
    std::vector<MSG> m_events;
    std::vector<int> m_timeouts;
};

TEST_F(MessageLoopTest, SourceIsPumpedWhileTheLoopWaits) {
    HWND window = Make();
    FakeSource source;
    platform::SetMessageSource(&source);
    std::thread feeder([&] {
        std::this_thread::sleep_for(30ms);
        source.Add({window, WM_MOUSEFIRST, 1, 0});
        std::this_thread::sleep_for(30ms);
        // This message does not pass through the source, so the loop has to be woken from its pump
        // to see it.
        platform::PostMessage(window, WM_USER, 2, 0);
    });
    MSG msg;
    ASSERT_EQ(platform::GetMessage(msg), 1);
    EXPECT_EQ(msg.message, WM_MOUSEFIRST);
    ASSERT_EQ(platform::GetMessage(msg), 1);
    EXPECT_EQ(msg.message, WM_USER);
    feeder.join();
    EXPECT_EQ(source.GetTimeouts().front(), -1);

    platform::SetTimer(window, 1, 50);
    source.Add({window, WM_KEYFIRST, 0, 0});
    ASSERT_TRUE(platform::PeekMessage(msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT));
    EXPECT_EQ(msg.message, WM_KEYFIRST);
    ASSERT_EQ(platform::GetMessage(msg), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
    // With a timer set the pump may wait only until the next tick, so its limit lies between 0 and
    // the interval of 50.
    int timerWait = source.GetTimeouts().back();
    EXPECT_GE(timerWait, 0);
    EXPECT_LE(timerWait, 50);
    // source is a local, so it must be unhooked before it goes out of scope.
    platform::SetMessageSource(nullptr);
}

// A timer whose handler outlasts its interval is due at every call; input that
// arrived meanwhile still comes first, else a slow clock would keep the keys and
// the close button from ever being seen.
TEST_F(MessageLoopTest, InputComesBeforeATimerThatIsAlwaysDue) {
    HWND window = Make();
    FakeSource source;
    platform::SetMessageSource(&source);
    const auto byGet = [](MSG& msg) { return platform::GetMessage(msg) == 1; };
    const auto byPeek = [](MSG& msg) { return platform::PeekMessage(msg, nullptr, 0, 0); };
    const std::function<bool(MSG&)> takes[] = {byGet, byPeek};
    for (size_t i = 0; i < std::size(takes); i++) {
        SCOPED_TRACE(i == 0 ? "GetMessage" : "PeekMessage");
        platform::SetTimer(window, 1, platform::kMinTimerInterval);
        std::this_thread::sleep_for(3 * std::chrono::milliseconds(platform::kMinTimerInterval));
        MSG msg;
        ASSERT_TRUE(takes[i](msg));
        EXPECT_EQ(msg.message, WM_TIMER);
        // The tick's handler runs long, and a key comes meanwhile.
        source.Add({window, WM_KEYFIRST, 0, 0});
        // By the time the key is looked for the timer is due again, so both compete and the key
        // must win; the tick follows and is not dropped.
        std::this_thread::sleep_for(3 * std::chrono::milliseconds(platform::kMinTimerInterval));
        ASSERT_TRUE(takes[i](msg));
        EXPECT_EQ(msg.message, WM_KEYFIRST);
        ASSERT_TRUE(takes[i](msg));
        EXPECT_EQ(msg.message, WM_TIMER);
        platform::KillTimer(window, 1);
    }
    platform::SetMessageSource(nullptr);
}

} // namespace
