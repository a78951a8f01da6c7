/*
 * Drives SThread through starting, restarting, stopping, waiting and group starts, and checks its
 * identifiers and its record in ThreadMap along the way. A started thread goes through OnStart,
 * then the callback, then Run, and its object holds on to the finished thread until Wait. Starting
 * an object that is already running stops and joins the old thread first, so loops in these tests
 * poll IsStopRequested. Helper classes whose threads use their own members call Wait in their
 * destructors.
 */
#include "core/threads/SThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/threads/SThreadMap.h"
#include "platform/Threads.h"

namespace {

using namespace std::chrono_literals;

bool IsRegistered(uint32_t threadId) {
    // Stays false if the callback is not run, so an id without a record answers false.
    bool same = false;
    ThreadMap->Update(threadId, [&](STHREADREC& record) { same = record.threadId == threadId; });
    return same;
}

int RegisteredCount() {
    return ThreadMap->GetCount();
}

// Records what its thread saw, in the order it happened.
class RecordingThread : public SThread {
public:
    // Waits while steps and the other members still exist; they are destroyed before the base
    // class, and the thread may still be writing to them.
    ~RecordingThread() override { Wait(); }

    std::vector<std::string> steps;
    uint32_t seenId = 0;
    bool wasRegistered = false;
    bool sawStopClear = false;

protected:
    void OnStart() override {
        // Sampled on the new thread before the callback and Run, to show that registration and the
        // clearing of the stop request come before the work.
        seenId = GetCurrentThreadId();
        wasRegistered = IsRegistered(seenId);
        sawStopClear = !IsStopRequested();
        steps.push_back("start");
    }
    void Run() override { steps.push_back("run"); }
};

// Runs until asked to stop.
class LoopingThread : public SThread {
public:
    ~LoopingThread() override { Wait(); }

    std::atomic<int> runs = 0;
    std::atomic<bool> running = false;

protected:
    void Run() override {
        // Counted before running is raised, so a test that has seen running turn true also finds
        // this run in runs.
        runs++;
        running = true;
        while (!IsStopRequested())
            std::this_thread::sleep_for(1ms);
        // Lowered last, so once a restart has joined the old thread, a true value can come only
        // from the new one.
        running = false;
    }
};

void WaitUntil(const std::atomic<bool>& flag) {
    while (!flag)
        std::this_thread::sleep_for(1ms);
}

TEST(SThread, WaitWithoutThreadReturnsAtOnce) {
    SThread thread;
    EXPECT_FALSE(thread.HasThread());
    thread.Wait();
    EXPECT_FALSE(thread.HasThread());
    EXPECT_EQ(thread.GetThreadId(), 0u);
}

TEST(SThread, RunsStartCallbackThenRunOnARegisteredThread) {
    RecordingThread thread;
    // The callback appends to the same vector as OnStart and Run without a lock, because the three
    // follow each other on one thread.
    thread.SetCallback([&] { thread.steps.push_back("callback"); });
    ASSERT_TRUE(thread.Start());
    thread.Wait();

    EXPECT_EQ(thread.steps, (std::vector<std::string>{"start", "callback", "run"}));
    EXPECT_NE(thread.seenId, GetCurrentThreadId());
    EXPECT_TRUE(thread.wasRegistered);
    EXPECT_TRUE(thread.sawStopClear);
    EXPECT_FALSE(IsRegistered(thread.seenId));
}

TEST(SThread, FinishedThreadIsHeldUntilWait) {
    SThread thread;
    uint32_t workerId = 0;
    thread.SetCallback([&] { workerId = GetCurrentThreadId(); });
    ASSERT_TRUE(thread.Start());
    EXPECT_EQ(thread.GetCreatorId(), GetCurrentThreadId());
    // The id going back to 0 shows that the work has ended. Calling Wait to learn this would
    // release the very thread whose retention is checked next.
    while (thread.GetThreadId() != 0)
        std::this_thread::sleep_for(1ms);

    EXPECT_TRUE(thread.HasThread());
    EXPECT_FALSE(IsRegistered(workerId));
    thread.Wait();
    EXPECT_FALSE(thread.HasThread());
    EXPECT_EQ(thread.GetCreatorId(), 0u);
}

TEST(SThread, IdentifiersAreSetWhileTheWorkRuns) {
    std::atomic<bool> release = false;
    uint32_t idSeenInside = 0;
    SThread thread;
    thread.SetCallback([&] {
        idSeenInside = GetCurrentThreadId();
        // Keeps the work open while the ids are read from outside; otherwise the thread could end
        // first and its id would already be 0.
        WaitUntil(release);
    });
    ASSERT_TRUE(thread.Start());
    uint32_t idOutside = thread.GetThreadId();
    EXPECT_NE(idOutside, 0u);
    EXPECT_EQ(thread.GetCreatorId(), GetCurrentThreadId());
    release = true;
    thread.Wait();
    EXPECT_EQ(idSeenInside, idOutside);
    EXPECT_EQ(thread.GetThreadId(), 0u);
}

TEST(SThread, StartStopsAndReplacesARunningThread) {
    LoopingThread thread;
    ASSERT_TRUE(thread.Start());
    WaitUntil(thread.running);
    // The first loop ends only on a stop request, so this Start has to make one, join the thread
    // and clear the request for the new run. That gives a count of 2.
    ASSERT_TRUE(thread.Start());
    WaitUntil(thread.running);
    EXPECT_EQ(thread.runs, 2);
    EXPECT_FALSE(thread.IsStopRequested());
    thread.RequestStop();
    thread.Wait();
    EXPECT_FALSE(thread.running);
    // After Wait the request made just above has to be gone again.
    EXPECT_FALSE(thread.IsStopRequested());
}

TEST(SThread, DestructionStopsAndJoinsARunningThread) {
    std::atomic<bool> ended = false;
    {
        auto thread = std::make_unique<SThread>();
        // raw is a copy of the pointer, so the callback does not touch the unique_ptr while that
        // is being destroyed. ended lives outside the block and so outlives the thread.
        thread->SetCallback([&, raw = thread.get()] {
            while (!raw->IsStopRequested())
                std::this_thread::sleep_for(1ms);
            ended = true;
        });
        ASSERT_TRUE(thread->Start());
    }
    EXPECT_TRUE(ended);
}

TEST(SThread, WaitFromTheThreadItselfDoesNotBlock) {
    SThread thread;
    // Starts as true, so the test also fails if the callback never gets past its Wait.
    bool restarted = true;
    thread.SetCallback([&] {
        // A thread that joined itself would hang, so Wait has to return at once here, and Start
        // has to refuse because it cannot replace the thread it is running on.
        thread.Wait();
        restarted = thread.Start();
    });
    ASSERT_TRUE(thread.Start());
    thread.Wait();
    EXPECT_FALSE(restarted);
}

TEST(SThread, ManyReusedWorkersAllRunAndUnregister) {
    int registeredBefore = RegisteredCount();
    constexpr int kWorkers = 4;
    constexpr int kRounds = 50;
    std::atomic<int> done = 0;
    SThread workers[kWorkers];
    for (SThread& worker : workers)
        worker.SetCallback([&] { done++; });
    for (int round = 0; round < kRounds; round++) {
        // Nothing waits between rounds, so each Start must let the previous run do its work before
        // replacing it; a skipped run would leave done below 4 * 50 = 200.
        for (SThread& worker : workers)
            ASSERT_TRUE(worker.Start());
    }
    for (SThread& worker : workers)
        worker.Wait();
    EXPECT_EQ(done, kWorkers * kRounds);
    EXPECT_EQ(RegisteredCount(), registeredBefore);
}

// Every thread runs its work with its identifiers in place, all at once (all
// arrive before any is let go), and a running one is replaced.
TEST(SThread, StartAllRunsEveryThreadSideBySide) {
    constexpr int kThreads = 5;
    std::atomic<int> arrived = 0;
    std::atomic<bool> release = false;
    std::vector<std::unique_ptr<SThread>> threads;
    // Sized in advance, and each thread writes its own slot, so the workers share no element and
    // the vector does not reallocate under them.
    std::vector<uint32_t> idsInside(kThreads);
    std::vector<SThread*> all;
    for (int i = 0; i < kThreads; i++) {
        threads.push_back(std::make_unique<SThread>());
        threads.back()->SetCallback([&, i] {
            idsInside[size_t(i)] = GetCurrentThreadId();
            arrived++;
            WaitUntil(release);
        });
        all.push_back(threads.back().get());
    }
    LoopingThread running;
    ASSERT_TRUE(running.Start());
    WaitUntil(running.running);
    all.push_back(&running);

    SThread::StartAll(all);
    while (arrived < kThreads)
        std::this_thread::sleep_for(1ms);
    // arrived counts the five callbacks only, so the restarted loop needs its own wait before runs
    // is read.
    WaitUntil(running.running);
    EXPECT_EQ(running.runs, 2);
    std::vector<uint32_t> idsOutside;
    for (int i = 0; i < kThreads; i++) {
        // Read while release still holds the threads, because an id returns to 0 when the work
        // ends.
        idsOutside.push_back(threads[size_t(i)]->GetThreadId());
        EXPECT_EQ(threads[size_t(i)]->GetCreatorId(), GetCurrentThreadId());
    }
    release = true;
    running.RequestStop();
    for (auto& thread : threads)
        thread->Wait();
    EXPECT_EQ(idsInside, idsOutside);
}

// A thread that starts a group holding itself keeps running as it is; the others start.
TEST(SThread, StartAllFromAThreadOfTheGroupPassesItOver) {
    SThread outer;
    SThread other;
    std::atomic<int> outerRuns = 0;
    std::atomic<bool> otherRan = false;
    other.SetCallback([&] { otherRan = true; });
    outer.SetCallback([&] {
        // A second run would mean that StartAll had restarted outer. It returns here without
        // starting the group again, and the count of 2 gives it away.
        if (outerRuns++ > 0) return;
        SThread* group[] = {&outer, &other};
        SThread::StartAll(group);
    });
    ASSERT_TRUE(outer.Start());
    // outer comes first, since its callback starts other; waiting for other earlier could find no
    // thread there yet.
    outer.Wait();
    other.Wait();
    EXPECT_EQ(outerRuns, 1);
    EXPECT_TRUE(otherRan);
}

TEST(SThread, NewThreadObjectHasADefaultValueRecord) {
    SThread thread;
    // The default here is 1, so a record that was merely zeroed would fail.
    EXPECT_EQ(thread.GetValue().secondNumber, 1);
    EXPECT_TRUE(thread.GetValue().firstText.IsEmpty());
}

} // namespace
