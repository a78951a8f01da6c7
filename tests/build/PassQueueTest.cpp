#include "build/PassQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/text/SStringArray.h"

namespace {

// A pause long enough for a thread that is not held to get through its Pop.
constexpr auto kSettle = std::chrono::milliseconds(50);

SStringArray Names(std::initializer_list<const char*> names) {
    SStringArray array;
    for (const char* name : names)
        array.Add(name);
    return array;
}

// A queue of the passes, opened.
struct QUEUE {
    explicit QUEUE(std::initializer_list<std::initializer_list<const char*>> passes) {
        for (const auto& pass : passes)
            queue.AddPass(Names(pass));
        queue.Open();
    }
    PassQueue queue;
};

// A worker that takes one name on a thread of its own.
struct TAKER {
    explicit TAKER(PassQueue& queue)
        : thread([this, &queue] {
              SString name;
              taken = queue.Pop(name);
              text = name.GetText();
              done = true;
          }) {}
    ~TAKER() { Join(); }
    void Join() {
        if (thread.joinable()) thread.join();
    }

    std::atomic<bool> done = false;
    bool taken = false;
    std::string text;
    std::thread thread;
};

} // namespace

TEST(PassQueue, NamesComeInPassOrderAndEachOnce) {
    for (int workers : {1, 3, 7}) {
        SCOPED_TRACE(workers);
        QUEUE run({{"E_A", "E_B"}, {}, {"D_A"}, {"R_A", "R_B", "R_C"}});
        std::mutex lock;
        // Per name taken, how many names had ended when it was taken.
        std::map<std::string, int> endedBefore;
        int taken = 0;
        int ended = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < workers; i++)
            threads.emplace_back([&] {
                SString name;
                while (run.queue.Pop(name)) {
                    {
                        std::lock_guard<std::mutex> guard(lock);
                        taken++;
                        endedBefore[name.GetText()] = ended;
                    }
                    std::this_thread::yield();
                    {
                        std::lock_guard<std::mutex> guard(lock);
                        ended++;
                    }
                    run.queue.EndItem();
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(taken, 6);
        ASSERT_EQ(endedBefore.size(), 6u);
        // The dialog waits for both effects, the roles for the dialog too.
        EXPECT_EQ(endedBefore["D_A"], 2);
        for (const char* role : {"R_A", "R_B", "R_C"})
            EXPECT_GE(endedBefore[role], 3) << role;
    }
}

TEST(PassQueue, TheNextPassWaitsUntilTheOpenOneIsCompiled) {
    QUEUE run({{"O_A"}, {"R_A"}});
    SString first;
    ASSERT_TRUE(run.queue.Pop(first));
    TAKER next(run.queue);
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(next.done);
    run.queue.EndItem();
    next.Join();
    EXPECT_TRUE(next.taken);
    EXPECT_EQ(next.text, "R_A");
}

TEST(PassQueue, NothingIsHandedOutBeforeTheQueueOpens) {
    PassQueue queue;
    queue.AddPass(Names({"E_A"}));
    TAKER early(queue);
    std::this_thread::sleep_for(kSettle);
    EXPECT_FALSE(early.done);
    queue.Open();
    early.Join();
    EXPECT_TRUE(early.taken);
    EXPECT_EQ(early.text, "E_A");
}

TEST(PassQueue, StopReleasesTheWaitingWorkersWithNothing) {
    struct CASE {
        const char* name;
        bool open;
        bool takeFirst;
    };
    const CASE cases[] = {
        {"waiting for the queue to open", false, false},
        {"waiting at the end of a pass", true, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        PassQueue queue;
        queue.AddPass(Names({"O_A"}));
        queue.AddPass(Names({"R_A"}));
        if (c.open) queue.Open();
        SString first;
        if (c.takeFirst) ASSERT_TRUE(queue.Pop(first));
        {
            TAKER waiting(queue);
            queue.Stop();
            waiting.Join();
            EXPECT_FALSE(waiting.taken);
        }
        SString later;
        EXPECT_FALSE(queue.Pop(later));
    }
}
