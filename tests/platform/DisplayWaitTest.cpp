#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "TestWindows.h"
#include "common/PushEvents.h"
#include "common/XRequests.h"
#include "common/XScreen.h"
#include "platform/DisplayEvents.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenWindow.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"
#include "platform/WindowPosition.h"

// The main thread's wait on a real X server (tests/CMakeLists.txt runs these on an
// Xvfb of their own); skipped on any other display, where the wait looks again every
// millisecond and so cannot lose anything for long.
namespace {

using WaitClock = std::chrono::steady_clock;

constexpr int kLongWait = 5000;
constexpr int kSettle = 20;
// The stress runs this long, or until this many posts were handled.
constexpr auto kStressTime = std::chrono::seconds(60);
constexpr std::int64_t kStressPosts = 10'000'000;
// Every post is handled this soon.
constexpr auto kHandledWithin = std::chrono::milliseconds(100);
// A poster waits while this many of its posts are not handled yet, so that the
// queue never fills and a post's age is the loop's answer time, not its backlog.
constexpr std::int64_t kPostsAhead = 256;
// How long a poster that is far ahead rests before it looks again.
constexpr auto kPosterPause = std::chrono::microseconds(20);
constexpr int kBurstMost = 2000;
constexpr int kPauseMostMicroseconds = 3000;
// The widened run sleeps this long between the two steps of taking a wake.
constexpr auto kWidening = std::chrono::microseconds(50);
// How often the watch looks for a post that waits too long.
constexpr auto kWatchInterval = std::chrono::milliseconds(5);

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               WaitClock::now().time_since_epoch())
        .count();
}

class DisplayWaitTest : public TestWindows {
protected:
    void SetUp() override {
        if (!OnX11()) GTEST_SKIP() << "needs an X server";
        TestWindows::SetUp();
        ASSERT_TRUE(platform::StartDisplayEvents());
        m_window = Make(nullptr, WS_POPUP, 0, "wait");
        platform::MoveWindow(m_window, 10, 10, 100, 100);
        ASSERT_TRUE(platform::CreateScreenWindow(m_window));
        platform::ShowWindow(m_window, platform::SW_SHOWNA);
        PumpFor(100);
    }
    void TearDown() override {
        if (!OnX11()) return;
        platform::SetDisplayWaitSeams({});
        DispatchWaiting();
        platform::StopDisplayEvents();
        TestWindows::TearDown();
    }
    SDL_Window* GetScreen() const {
        return SDL_GetWindowFromID(platform::GetDisplayWindowId(m_window));
    }

    HWND m_window = nullptr;
};

SDL_Window* putBackFor = nullptr;

// An event the display's connection read while it was flushed waits in the
// display's own queue with nothing left on the socket: the wait takes it at once.
TEST_F(DisplayWaitTest, AnEventAlreadyReadOffTheConnectionEndsTheWaitAtOnce) {
    // Nothing more comes on the connection: the server answered every request.
    ASSERT_TRUE(platform::SyncWithServer(GetScreen()));
    DispatchWaiting();
    // A wake that the messages just handled left is taken first.
    platform::WaitForEvents(kSettle);
    putBackFor = GetScreen();
    platform::DISPLAYWAITSEAMS seams;
    seams.beforeSleep = [] {
        if (putBackFor) PutBackCloseRequest(std::exchange(putBackFor, nullptr));
    };
    platform::SetDisplayWaitSeams(seams);
    const size_t closes = Received(WM_CLOSE).size();
    const auto start = WaitClock::now();
    platform::WaitForEvents(kLongWait);
    const auto waited = WaitClock::now() - start;
    platform::SetDisplayWaitSeams({});
    EXPECT_EQ(putBackFor, nullptr) << "the wait never went to sleep";
    EXPECT_LT(waited, std::chrono::milliseconds(kLongWait / 2))
        << "the wait slept with an event in the display's queue";
    MSG msg;
    while (platform::PeekMessage(msg))
        platform::DispatchMessage(msg);
    EXPECT_EQ(Received(WM_CLOSE).size(), closes + 1);
}

// What the posters and the loop share.
struct POSTRUN {
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> posted{0};
    std::atomic<std::int64_t> handled{0};
    std::atomic<std::int64_t> worst{0};
    std::atomic<int> stalls{0};
    pid_t loopThread = 0;
    long waitCall = -1; // the call the loop's wait sleeps in
    std::mutex lock;
    std::string misread; // the last reading the watch could not use
};

POSTRUN* postRun = nullptr;

void SleepWhileTakingAWake() {
    std::this_thread::sleep_for(kWidening);
}

// Posts WM_USER to the window with its post time, in bursts of random size and
// random pauses, or all the time.
void PostAll(HWND window, bool bursts, unsigned seed) {
    std::minstd_rand random(seed);
    std::uniform_int_distribution<int> burstSize(1, kBurstMost);
    std::uniform_int_distribution<int> pause(0, kPauseMostMicroseconds);
    while (!postRun->stop) {
        const int burst = bursts ? burstSize(random) : kBurstMost;
        for (int i = 0; i < burst && !postRun->stop; i++) {
            while (postRun->posted - postRun->handled > kPostsAhead && !postRun->stop)
                std::this_thread::sleep_for(kPosterPause);
            platform::PostMessage(window, WM_USER, 0, LPARAM(Now()));
            postRun->posted++;
        }
        if (bursts) std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    }
}

// What the kernel tells of a thread: running, in a system call (its number) or
// stopped outside one. Unreadable when the machine cannot tell (no such file),
// unknown when the file says what the check does not understand; the reason says which.
struct THREADCALL {
    enum Kind { kRunning, kInCall, kOutsideCall, kUnreadable, kUnknown };
    Kind kind = kUnreadable;
    long number = -1;
    std::string reason;
};

THREADCALL ReadThreadCall(pid_t thread) {
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/syscall";
    std::ifstream file(path);
    std::string first;
    if (!file || !(file >> first)) return {THREADCALL::kUnreadable, -1, "cannot read " + path};
    if (first == "running") return {THREADCALL::kRunning, -1, ""};
    size_t used = 0;
    long number = -1;
    try {
        number = std::stol(first, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != first.size() || number < -1)
        return {THREADCALL::kUnknown, -1, path + " begins with \"" + first + "\""};
    if (number == -1) return {THREADCALL::kOutsideCall, -1, ""};
    return {THREADCALL::kInCall, number, ""};
}

// The calls the display's wait sleeps in: poll(), where the machine has it, or ppoll().
bool IsPollCall(long number) {
#ifdef SYS_poll
    if (number == SYS_poll) return true;
#endif
    return number == SYS_ppoll;
}

// The call the loop's thread sleeps in while it waits with nothing to take, as
// another thread reads it: poll or ppoll once seen; else the last call it was seen
// in, or the reading the check cannot use.
THREADCALL ReadWaitCall(HWND window) {
    const pid_t loopThread = gettid();
    THREADCALL seen{THREADCALL::kRunning, -1, ""}; // nothing else seen yet
    std::atomic<bool> done{false};
    std::thread reader([&] {
        const auto end = WaitClock::now() + std::chrono::milliseconds(kLongWait / 2);
        while (WaitClock::now() < end) {
            std::this_thread::sleep_for(kWatchInterval);
            const THREADCALL call = ReadThreadCall(loopThread);
            if (call.kind == THREADCALL::kInCall || call.kind == THREADCALL::kUnreadable ||
                call.kind == THREADCALL::kUnknown)
                seen = call;
            if (call.kind == THREADCALL::kUnreadable || call.kind == THREADCALL::kUnknown ||
                (call.kind == THREADCALL::kInCall && IsPollCall(call.number)))
                break;
        }
        done = true;
        platform::PostMessage(window, WM_NULL, 0, 0);
    });
    while (!done)
        platform::WaitForEvents(kLongWait);
    reader.join();
    DispatchWaiting();
    return seen;
}

// Counts the times the loop slept all along while a post waited for as long as a
// post may wait, and wakes it then through the X server, so that the run goes on.
// A loop that is only slow (a busy machine may not run it for a while) is no stall:
// the age of every post is kept apart. A reading the watch cannot use is kept too.
void WatchPosts(SDL_Window* screen) {
    while (!postRun->stop) {
        std::this_thread::sleep_for(kWatchInterval);
        const std::int64_t handled = postRun->handled;
        if (postRun->posted <= handled) continue;
        bool asleep = true;
        const auto end = WaitClock::now() + kHandledWithin;
        while (asleep && WaitClock::now() < end) {
            const THREADCALL call = ReadThreadCall(postRun->loopThread);
            if (call.kind == THREADCALL::kUnreadable || call.kind == THREADCALL::kUnknown) {
                std::lock_guard hold(postRun->lock);
                postRun->misread = call.reason;
            }
            asleep = call.kind == THREADCALL::kInCall && call.number == postRun->waitCall &&
                     postRun->handled == handled;
            std::this_thread::sleep_for(kWatchInterval / 5);
        }
        if (asleep) {
            postRun->stalls++;
            NudgeDisplay(screen);
        }
    }
}

// Runs the program's loop, with no timer and no input, until the posters stop;
// the loop ends on a WM_QUIT posted when the run's time is up.
void RunLoop() {
    MSG msg;
    while (platform::GetMessage(msg) > 0) {
        if (msg.message == WM_USER) {
            const std::int64_t age = Now() - std::int64_t(msg.lParam);
            std::int64_t worst = postRun->worst;
            while (age > worst && !postRun->worst.compare_exchange_weak(worst, age)) {
            }
            postRun->handled++;
        }
        platform::DispatchMessage(msg);
    }
}

// Other threads post to the main thread at full rate and in bursts with pauses
// while it waits in its real wait: a wake lost between its two steps would leave
// the loop asleep for good. No post may wait 100 ms while the loop sleeps; the
// longest wait of a post is printed, as a busy machine may not run the loop. The
// second half of the run widens the window between the steps.
TEST_F(DisplayWaitTest, EveryPostFromOtherThreadsWakesTheLoop) {
    // The stall check reads which call the loop sleeps in: first in its own wait.
    const THREADCALL wait = ReadWaitCall(m_window);
    if (wait.kind == THREADCALL::kUnreadable)
        GTEST_SKIP() << "the machine cannot tell where the loop sleeps: " << wait.reason;
    ASSERT_NE(wait.kind, THREADCALL::kUnknown) << wait.reason;
    ASSERT_EQ(wait.kind, THREADCALL::kInCall) << "the loop was never seen asleep in its wait";
    ASSERT_TRUE(IsPollCall(wait.number))
        << "the loop's wait sleeps in system call " << wait.number
        << ", neither poll nor ppoll: the stall check cannot tell it asleep";
    for (bool widened : {false, true}) {
        SCOPED_TRACE(widened ? "a sleep between the steps of taking a wake" : "as it runs");
        POSTRUN run;
        run.loopThread = gettid();
        run.waitCall = wait.number;
        postRun = &run;
        platform::DISPLAYWAITSEAMS seams;
        if (widened) seams.takingWake = SleepWhileTakingAWake;
        platform::SetDisplayWaitSeams(seams);
        const std::uint32_t loopThread = GetCurrentThreadId();
        std::vector<std::thread> threads;
        threads.emplace_back(PostAll, m_window, /*bursts=*/false, 1u);
        threads.emplace_back(PostAll, m_window, /*bursts=*/true, 2u);
        threads.emplace_back(PostAll, m_window, /*bursts=*/true, 3u);
        SDL_Window* screen = GetScreen();
        std::thread watch(WatchPosts, screen);
        std::thread timer([&] {
            const auto end = WaitClock::now() + kStressTime / 2;
            while (WaitClock::now() < end && run.handled < kStressPosts / 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            run.stop = true;
            platform::PostThreadMessage(loopThread, WM_QUIT, 0, 0);
            // A loop that lost its wake hears the quit too.
            NudgeDisplay(screen);
        });
        const auto start = WaitClock::now();
        RunLoop();
        const double seconds = std::chrono::duration<double>(WaitClock::now() - start).count();
        timer.join();
        watch.join();
        for (std::thread& thread : threads)
            thread.join();
        DispatchWaiting();
        platform::SetDisplayWaitSeams({});
        postRun = nullptr;
        std::printf("%s: %lld posts handled in %.1f s (%.0f a second), the longest wait %.1f ms\n",
                    widened ? "widened" : "plain", static_cast<long long>(run.handled.load()),
                    seconds, double(run.handled) / seconds, double(run.worst) / 1000.0);
        EXPECT_EQ(run.stalls, 0) << "the loop slept on while posts waited for it";
        EXPECT_EQ(run.misread, "") << "the stall check could not tell where the loop was";
    }
}

} // namespace
