#include "core/disk/SObserver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "common/PermissionsHold.h"
#include "common/TempTree.h"
#include "core/desktop/SWnd.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kFailed = 9;

// Two watched folders and a window on the test's thread that receives the
// watcher's messages.
class SObserverTest : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        MakeFolder("a/sub");
        MakeFolder("b/sub");
        ASSERT_TRUE(m_window.Create("owner", HWND_MESSAGE));
    }
    void TearDown() override {
        m_observer.Stop();
        TempTree::TearDown();
    }

    // Starts the watcher and waits until it watches.
    void StartWatching() {
        ASSERT_TRUE(m_observer.Start());
        Clock::time_point deadline = Clock::now() + 5s;
        while (!m_observer.IsRunning() && Clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(m_observer.IsRunning());
    }
    // The watcher's messages that arrive within the time, or until the first
    // one when first is set.
    std::vector<MSG> Collect(std::chrono::milliseconds time, bool first = false) {
        return Collect(m_window, time, first);
    }
    std::vector<MSG> Collect(SWnd& window, std::chrono::milliseconds time, bool first = false) {
        std::vector<MSG> messages;
        Clock::time_point deadline = Clock::now() + time;
        do {
            MSG msg;
            while (platform::PeekMessage(msg, window.GetHandle(), WM_TASK_DONE, WM_TASK_DONE))
                messages.push_back(msg);
            if (first && !messages.empty()) break;
            std::this_thread::sleep_for(1ms);
        } while (Clock::now() < deadline);
        return messages;
    }
    std::vector<MSG> WaitForFirst() { return Collect(5s, /*first=*/true); }

    SWnd m_window;
    SObserver m_observer{kFailed};
};

TEST_F(SObserverTest, WrittenFileReachesTheWindowWithTheFoldersParameters) {
    m_observer.Watch(m_window.GetHandle(), 4, -7, Path("a").c_str(), false);
    StartWatching();
    MakeFile("a/new.txt", "x");
    std::vector<MSG> messages = WaitForFirst();
    ASSERT_FALSE(messages.empty());
    for (const MSG& msg : messages) {
        EXPECT_EQ(msg.hwnd, m_window.GetHandle());
        EXPECT_EQ(msg.message, 34788u);
        EXPECT_EQ(msg.wParam, 4u);
        EXPECT_EQ(msg.lParam, -7);
    }
    // Nothing more happens, so nothing more is reported.
    Collect(50ms);
    EXPECT_TRUE(Collect(200ms).empty());
}

// A flood of changes while the owner is busy leaves one message waiting per
// folder, not one per change: the owner's queue keeps room for its own posts.
TEST_F(SObserverTest, AFloodOfChangesLeavesOneMessageWaiting) {
    constexpr int kFiles = 10000;
    // The last change goes to a window of its own: once its message waits, the
    // watcher has read every change of the flood made before it.
    SWnd last;
    ASSERT_TRUE(last.Create("last", HWND_MESSAGE));
    m_observer.Watch(m_window.GetHandle(), 4, -7, Path("a").c_str(), false);
    m_observer.Watch(last.GetHandle(), 5, -8, Path("b").c_str(), false);
    StartWatching();
    for (int i = 0; i < kFiles; i++)
        MakeFile("a/f" + std::to_string(i), "x");
    MakeFile("b/one", "x");
    MSG waiting;
    Clock::time_point deadline = Clock::now() + 20s;
    while (!platform::PeekMessage(waiting, last.GetHandle(), WM_TASK_DONE, WM_TASK_DONE,
                                  PM_NOREMOVE) &&
           Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(platform::PostMessage(m_window.GetHandle(), WM_USER, 0, 0));
    std::vector<MSG> messages = Collect(10ms);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, 4u);
    messages = Collect(last, 10ms);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].wParam, 5u);
    // Once the owner has taken it, the next change is reported again. A file's
    // writing is several changes, and the owner may take one report while the
    // watcher reads the next, so more than one may come.
    MakeFile("a/later", "x");
    messages = WaitForFirst();
    ASSERT_FALSE(messages.empty());
    for (const MSG& msg : messages)
        EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(SObserverTest, FoldersThatCannotBeWatchedAreSkipped) {
    m_observer.Watch(m_window.GetHandle(), 1, 0, Path("missing").c_str(), false);
    m_observer.Watch(m_window.GetHandle(), 2, 0, Path("b").c_str(), false);
    StartWatching();
    MakeFile("b/x.txt", "x");
    std::vector<MSG> messages = WaitForFirst();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].wParam, 2u);
    SString path;
    int error = 0;
    EXPECT_FALSE(m_observer.TakeFailure(path, error)) << "a missing folder may come later";
}

TEST_F(SObserverTest, FoldersThatCannotBeReadAreReportedOnceWithTheReason) {
    chmod(Os("a").c_str(), 0);
    chmod(Os("b").c_str(), 0);
    {
        PermissionsHold hold;
        m_observer.Watch(m_window.GetHandle(), 1, -3, Path("a").c_str(), false);
        m_observer.Watch(m_window.GetHandle(), 2, -4, Path("b").c_str(), false);
        ASSERT_TRUE(m_observer.Start());
        std::vector<MSG> messages = WaitForFirst();
        for (const MSG& later : Collect(100ms))
            messages.push_back(later);
        ASSERT_EQ(messages.size(), 1u) << "one report for both folders";
        EXPECT_EQ(messages[0].wParam, kFailed);
        EXPECT_EQ(messages[0].lParam, -3);
    }
    chmod(Os("a").c_str(), 0755);
    chmod(Os("b").c_str(), 0755);
    SString path;
    int error = 0;
    ASSERT_TRUE(m_observer.TakeFailure(path, error));
    EXPECT_STREQ(path.GetText(), Path("a").c_str());
    EXPECT_EQ(error, EACCES);
    EXPECT_FALSE(m_observer.TakeFailure(path, error)) << "taken once";
    EXPECT_FALSE(m_observer.IsRunning());

    // Readable again, the next start watches them and tells nothing.
    StartWatching();
    EXPECT_TRUE(Collect(100ms).empty()) << "readable now";
}

TEST_F(SObserverTest, WithNothingToWatchTheThreadEndsAtOnce) {
    m_observer.Watch(m_window.GetHandle(), 1, 0, Path("missing").c_str(), true);
    ASSERT_TRUE(m_observer.Start());
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(m_observer.IsRunning());
    MakeFolder("missing");
    MakeFile("missing/x.txt", "x");
    EXPECT_TRUE(Collect(100ms).empty());
}

TEST_F(SObserverTest, OnlySubtreesSeeChangesInSubFolders) {
    m_observer.Watch(m_window.GetHandle(), 1, 0, Path("a").c_str(), true);
    m_observer.Watch(m_window.GetHandle(), 2, 0, Path("b").c_str(), false);
    StartWatching();
    MakeFile("b/sub/x.txt", "x");
    MakeFile("a/sub/y.txt", "y");
    std::vector<MSG> messages = Collect(300ms);
    ASSERT_FALSE(messages.empty());
    for (const MSG& msg : messages)
        EXPECT_EQ(msg.wParam, 1u);
}

TEST_F(SObserverTest, ChangesDuringAPauseAreNotReported) {
    m_observer.Watch(m_window.GetHandle(), 1, 0, Path("a").c_str(), false);
    StartWatching();
    m_observer.SetPause(true);
    MakeFile("a/own.txt", "written by the owner");
    MakeFile("a/own2.txt", "written by the owner");
    EXPECT_TRUE(Collect(200ms).empty());
    m_observer.SetPause(false);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(Collect(50ms).empty());
    MakeFile("a/theirs.txt", "written by another program");
    EXPECT_FALSE(WaitForFirst().empty());
}

TEST_F(SObserverTest, StopEndsTheThreadPausedOrNot) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        m_observer.Watch(m_window.GetHandle(), 1, 0, Path("a").c_str(), false);
        StartWatching();
        if (paused) {
            // A change seen while paused leaves the thread waiting for the pause to end.
            m_observer.SetPause(true);
            MakeFile("a/own.txt", "x");
            std::this_thread::sleep_for(50ms);
        }
        Clock::time_point start = Clock::now();
        m_observer.Stop();
        EXPECT_LT(Clock::now() - start, 500ms);
        EXPECT_FALSE(m_observer.IsRunning());
        MakeFile("a/after.txt", "x");
        EXPECT_TRUE(Collect(100ms).empty());
        m_observer.SetPause(false);
    }
}

TEST_F(SObserverTest, WatchingAgainAfterStop) {
    m_observer.Watch(m_window.GetHandle(), 1, 0, Path("a").c_str(), false);
    StartWatching();
    m_observer.Stop();
    m_observer.Watch(m_window.GetHandle(), 2, 0, Path("b").c_str(), false);
    StartWatching();
    MakeFile("a/x.txt", "x");
    MakeFile("b/y.txt", "y");
    std::vector<MSG> messages = WaitForFirst();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].wParam, 2u);
}

// Starting again while watching must end the running thread first, not wait
// on it forever, and then watch the folders added meanwhile too.
TEST_F(SObserverTest, StartingAgainWhileWatchingRestartsTheThread) {
    m_observer.Watch(m_window.GetHandle(), 1, 0, Path("a").c_str(), false);
    StartWatching();
    m_observer.Watch(m_window.GetHandle(), 2, 0, Path("b").c_str(), false);
    auto restarted = std::async(std::launch::async, [this] { return m_observer.Start(); });
    ASSERT_EQ(restarted.wait_for(5s), std::future_status::ready) << "Start never returned";
    ASSERT_TRUE(restarted.get());
    Clock::time_point deadline = Clock::now() + 5s;
    while (!m_observer.IsRunning() && Clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    MakeFile("b/y.txt", "y");
    std::vector<MSG> messages = WaitForFirst();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].wParam, 2u);
}

TEST_F(SObserverTest, DestroyingAWatchingObserverEndsItsThread) {
    auto observer = std::make_unique<SObserver>(kFailed);
    observer->Watch(m_window.GetHandle(), 1, 0, Path("a").c_str(), true);
    ASSERT_TRUE(observer->Start());
    std::this_thread::sleep_for(20ms);
    Clock::time_point start = Clock::now();
    observer.reset();
    // Without the stop the thread waits for a change that never comes; the
    // bound is loose so that a busy machine does not fail it.
    EXPECT_LT(Clock::now() - start, 5s);
}

} // namespace
