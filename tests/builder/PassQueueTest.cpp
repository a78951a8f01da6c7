/*
 * Checks a queue that hands names to worker threads pass by pass and gives the compiled items to a
 * writer in the writer's own order. Passes are added first, then the queue is opened; a worker
 * loops on Pop and reports each place it got with EndItem, which lets the next pass begin once the
 * whole current one has ended. TakeCompiled is the writer's side and blocks on the first place it
 * is given. Stop ends both kinds of waiting, with false from Pop and 0 from TakeCompiled. Blocking
 * is observed by running the waiting call on one thread while another sleeps and then acts.
 */
#include "builder/PassQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/io/SMem.h"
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
              size_t place = 0;
              taken = queue.Pop(name, place);
              text = name.GetText();
              // Set after the results, so a test may poll it while the thread runs; taken and text
              // are plain fields and may be read only after Join.
              done = true;
          }) {}
    // A std::thread destroyed while joinable ends the process, so the join also covers a test that
    // returns early; joinable makes a second Join harmless.
    ~TAKER() { Join(); }
    void Join() {
        if (thread.joinable()) thread.join();
    }

    std::atomic<bool> done = false;
    bool taken = false;
    std::string text;
    // Declared last because members are initialised in this order: the thread writes the fields
    // above as soon as it starts.
    std::thread thread;
};

} // namespace

TEST(PassQueue, NamesComeInPassOrderAndEachOnce) {
    // Seven workers are more than the six names, so some find nothing to take; the empty second
    // pass must not hold up the third.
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
                size_t place = 0;
                while (run.queue.Pop(name, place)) {
                    {
                        std::lock_guard<std::mutex> guard(lock);
                        taken++;
                        endedBefore[name.GetText()] = ended;
                    }
                    std::this_thread::yield();
                    {
                        // Counted before EndItem, since EndItem may open the next pass at once and
                        // a worker there would otherwise record too low a count.
                        std::lock_guard<std::mutex> guard(lock);
                        ended++;
                    }
                    run.queue.EndItem(place, ITEM_STREAMS{});
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(taken, 6);
        // Six takes and six different keys together show that no name came twice.
        ASSERT_EQ(endedBefore.size(), 6u);
        // The dialog waits for both effects, the roles for the dialog too.
        EXPECT_EQ(endedBefore["D_A"], 2);
        // Two effects and the dialog make 3; a role taken after other roles have ended sees more,
        // up to 5 with one worker.
        for (const char* role : {"R_A", "R_B", "R_C"})
            EXPECT_GE(endedBefore[role], 3) << role;
    }
}

TEST(PassQueue, TheNextPassWaitsUntilTheOpenOneIsCompiled) {
    QUEUE run({{"O_A"}, {"R_A"}});
    SString first;
    size_t place = 0;
    ASSERT_TRUE(run.queue.Pop(first, place));
    TAKER next(run.queue);
    std::this_thread::sleep_for(kSettle);
    // A slow thread also leaves done false, so the pause can miss a fault but cannot fail a
    // correct queue.
    EXPECT_FALSE(next.done);
    run.queue.EndItem(place, ITEM_STREAMS{});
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
        size_t place = 0;
        // The name is taken and never ended, so its pass stays open and the worker below cannot
        // reach R_A.
        if (c.takeFirst) {
            ASSERT_TRUE(queue.Pop(first, place));
        }
        {
            TAKER waiting(queue);
            // Stop may run before or after the worker reaches Pop; both must give false.
            queue.Stop();
            waiting.Join();
            EXPECT_FALSE(waiting.taken);
        }
        SString later;
        EXPECT_FALSE(queue.Pop(later, place));
    }
}

namespace {
// An item made for the name, as a worker hands it back.
ITEM_STREAMS Compiled(const SString& name) {
    ITEM_STREAMS item;
    item.name = name;
    item.item = std::make_unique<SMem>();
    return item;
}

std::vector<std::string> NamesOf(const std::vector<ITEM_STREAMS>& items) {
    std::vector<std::string> names;
    for (const ITEM_STREAMS& item : items)
        names.push_back(item.name.GetText());
    return names;
}
} // namespace

// The writer waits for the first place it asks for, then takes every place after
// it that is compiled, in its own order, and the rest on a later call.
TEST(PassQueue, TheWriterTakesItemsInItsOrderAsTheyAreCompiled) {
    QUEUE run({{"R_C", "R_A", "R_B", "R_D"}});
    SString names[4];
    size_t places[4];
    for (int i = 0; i < 4; i++)
        ASSERT_TRUE(run.queue.Pop(names[i], places[i]));
    // Name order: R_A, R_B, R_C, R_D.
    const std::vector<size_t> order = {places[1], places[2], places[0], places[3]};
    run.queue.EndItem(places[2], Compiled(names[2]));
    run.queue.EndItem(places[0], Compiled(names[0]));
    std::vector<ITEM_STREAMS> taken;
    std::thread late([&] {
        std::this_thread::sleep_for(kSettle);
        run.queue.EndItem(places[1], Compiled(names[1]));
    });
    // R_B and R_C are ready but R_A comes first, so the call waits for the late thread; it then
    // takes three and stops at R_D, which has not ended.
    EXPECT_EQ(run.queue.TakeCompiled(order, taken), 3u);
    late.join();
    EXPECT_EQ(NamesOf(taken), (std::vector<std::string>{"R_A", "R_B", "R_C"}));
    ASSERT_TRUE(taken[0].item);
    run.queue.EndItem(places[3], Compiled(names[3]));
    taken.clear();
    // The caller moves on by the count returned: three are taken, so the span starts at index 3.
    EXPECT_EQ(run.queue.TakeCompiled(std::span(order).subspan(3), taken), 1u);
    EXPECT_EQ(NamesOf(taken), (std::vector<std::string>{"R_D"}));
}

TEST(PassQueue, StopReleasesTheWaitingWriterWithNothing) {
    QUEUE run({{"E_A", "E_B"}});
    SString name;
    size_t place = 0;
    // Never ended, so only Stop can release the writer below.
    ASSERT_TRUE(run.queue.Pop(name, place));
    std::vector<ITEM_STREAMS> taken;
    std::thread stopper([&] {
        std::this_thread::sleep_for(kSettle);
        run.queue.Stop();
    });
    const size_t places[] = {place};
    EXPECT_EQ(run.queue.TakeCompiled(places, taken), 0u);
    stopper.join();
    EXPECT_TRUE(taken.empty());
}
