#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <random>
#include <thread>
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

// Whether the thread sleeps in poll(), the wait of the display's loop.
bool IsAsleepInPoll(pid_t thread) {
    std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
    int number = -1;
    return call >> number && number == SYS_poll;
}

// Counts the times the loop slept all along while a post waited for as long as a
// post may wait, and wakes it then through the X server, so that the run goes on.
// A loop that is only slow (a busy machine may not run it for a while) is no stall:
// the age of every post is kept apart.
void WatchPosts(SDL_Window* screen) {
    while (!postRun->stop) {
        std::this_thread::sleep_for(kWatchInterval);
        const std::int64_t handled = postRun->handled;
        if (postRun->posted <= handled) continue;
        bool asleep = true;
        const auto end = WaitClock::now() + kHandledWithin;
        while (asleep && WaitClock::now() < end) {
            asleep = IsAsleepInPoll(postRun->loopThread) && postRun->handled == handled;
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
    for (bool widened : {false, true}) {
        SCOPED_TRACE(widened ? "a sleep between the steps of taking a wake" : "as it runs");
        POSTRUN run;
        run.loopThread = gettid();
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
    }
}

} // namespace
