/*
 * Checks item order, ownership and behaviour under several threads for SSafeQueue and
 * SSafeQueueGC. The ownership tests compare Counted::Live before and after, or rely on who deletes
 * what when a queue is cleared or destroyed: a popped pointer belongs to the caller, and pointers
 * still queued are deleted only by an SSafeQueueGC that owns its items. The stress tests let
 * workers pop until the queue is empty, join them, and then account for the items on the main
 * thread.
 */
#include "core/threads/SSafeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "core/containers/Counted.h"
#include "core/text/SString.h"
#include "core/threads/SSafeQueueGC.h"
#include "core/threads/SThread.h"

namespace {

TEST(SSafeQueue, PopsInPushOrderThenAnswersFalse) {
    SSafeQueue<SString> queue;
    for (const char* name : {"a", "b", "c"})
        queue.Push(SString(name));
    EXPECT_EQ(queue.GetCount(), 3);

    SString out("unchanged");
    for (const char* expected : {"a", "b", "c"}) {
        ASSERT_TRUE(queue.Pop(out));
        EXPECT_STREQ(out.GetText(), expected);
    }
    // Puts the marker text back, so that the next checks show that a failed Pop leaves its output
    // as it was.
    out = "unchanged";
    EXPECT_FALSE(queue.Pop(out));
    EXPECT_STREQ(out.GetText(), "unchanged");
    EXPECT_EQ(queue.GetCount(), 0);
}

// Adds nothing to CountedTest; it gives the ownership tests their own suite name.
class SSafeQueueOwnership : public CountedTest {};

TEST_F(SSafeQueueOwnership, ValueItemsAreDestroyedWithTheQueue) {
    {
        // The three items leave in three ways: 1 is popped, 2 is dropped by Clear, and 3 is still
        // queued when the queue is destroyed.
        SSafeQueue<Counted> queue;
        queue.Push(Counted(1));
        queue.Push(Counted(2));
        Counted out;
        ASSERT_TRUE(queue.Pop(out));
        EXPECT_EQ(out.GetValue(), 1);
        queue.Clear();
        queue.Push(Counted(3));
    }
}

TEST_F(SSafeQueueOwnership, ClearDeletesOnlyOwnedObjects) {
    struct CASE {
        const char* name;
        bool gc;
        bool owns;
    } cases[] = {
        {"plain queue", false, false},
        {"non-owning queue", true, false},
        {"owning queue", true, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = std::make_unique<Counted>(1);
        auto second = std::make_unique<Counted>(2);
        std::unique_ptr<SSafeQueue<Counted*>> queue;
        // Both kinds are held through a pointer to SSafeQueue, so the owning queue has to delete
        // its items even when Clear is called through the base class.
        if (c.gc)
            queue = std::make_unique<SSafeQueueGC<Counted*>>(c.owns);
        else
            queue = std::make_unique<SSafeQueue<Counted*>>();
        // Read after both objects exist, so the difference below counts just what Clear deletes.
        int liveBefore = Counted::Live;
        queue->Push(first.get());
        // A null item has to be accepted and passed over by the deletion: three pointers are
        // queued, but the owning queue deletes two objects.
        queue->Push(nullptr);
        queue->Push(second.get());
        queue->Clear();
        EXPECT_EQ(queue->GetCount(), 0);
        EXPECT_EQ(liveBefore - Counted::Live, c.owns ? 2 : 0) << "objects deleted";
        // The queue has already deleted both objects here, so the unique_ptrs must let go of them
        // or they would be deleted twice.
        if (c.owns) {
            first.release();
            second.release();
        }
    }
}

TEST_F(SSafeQueueOwnership, DestructionDeletesOnlyOwnedObjects) {
    auto kept = std::make_unique<Counted>(1);
    {
        SSafeQueueGC<Counted*> borrowing(/*ownsItems=*/false);
        borrowing.Push(kept.get());
    }
    EXPECT_EQ(kept->GetValue(), 1);
    {
        SSafeQueueGC<Counted*> owning(/*ownsItems=*/true);
        owning.Push(new Counted(2));
        owning.Push(new Counted(3));
        Counted* taken = nullptr;
        ASSERT_TRUE(owning.Pop(taken));
        // Pop handed this object over, so the test deletes it; the queue's destructor deletes the
        // one that is left.
        delete taken;
    }
}

// Workers that pop until the queue is empty, each keeping what it took.
class Consumer : public SThread {
public:
    explicit Consumer(SSafeQueue<int>& queue) : m_queue(queue) {}
    // Waits here and not just in the base class, because taken is destroyed before the base
    // destructor runs and Run may still be appending to it.
    ~Consumer() override { Wait(); }

    // Filled by the worker's own thread without a lock, so it may be read only after Wait.
    std::vector<int> taken;

protected:
    void Run() override {
        int item = 0;
        while (m_queue.Pop(item))
            taken.push_back(item);
    }

private:
    // A reference, so the queue must outlive the worker.
    SSafeQueue<int>& m_queue;
};

TEST(SSafeQueueStress, WorkersTakeEachItemExactlyOnce) {
    constexpr int kItems = 100000;
    SSafeQueue<int> queue;
    // Everything is queued before a worker starts. An empty queue therefore means that the work is
    // finished, and Run may stop at its first failed Pop.
    for (int i = 0; i < kItems; i++)
        queue.Push(i);

    std::vector<std::unique_ptr<Consumer>> workers;
    for (int w = 0; w < 4; w++)
        workers.push_back(std::make_unique<Consumer>(queue));
    for (auto& worker : workers)
        ASSERT_TRUE(worker->Start());
    for (auto& worker : workers)
        worker->Wait();

    std::vector<int> all;
    for (auto& worker : workers) {
        // Items went in ascending, so each worker's share must ascend too, however the workers
        // interleave.
        EXPECT_TRUE(std::is_sorted(worker->taken.begin(), worker->taken.end()));
        all.insert(all.end(), worker->taken.begin(), worker->taken.end());
    }
    std::sort(all.begin(), all.end());
    ASSERT_EQ(int(all.size()), kItems);
    // The size alone would miss one item lost and another taken twice; comparing each position
    // with its index catches that.
    for (int i = 0; i < kItems; i++)
        ASSERT_EQ(all[i], i);
}

TEST(SSafeQueueStress, ClearDuringPopsLosesAndDuplicatesNothing) {
    constexpr int kItems = 50000;
    SSafeQueueGC<Counted*> queue(/*ownsItems=*/true);
    int liveBefore = Counted::Live;
    for (int i = 0; i < kItems; i++)
        queue.Push(new Counted(i));

    // Counted keeps a plain count, so the objects are deleted on this thread.
    std::atomic<int> popped = 0;
    // One list for each worker, so appending needs no lock. popped is atomic because the main
    // thread polls it meanwhile.
    std::vector<Counted*> taken[2];
    SThread workers[2];
    for (int w = 0; w < 2; w++) {
        workers[w].SetCallback([&, w] {
            Counted* item = nullptr;
            while (queue.Pop(item)) {
                taken[w].push_back(item);
                popped++;
            }
        });
        ASSERT_TRUE(workers[w].Start());
    }
    // Waits for 5000 pops, so that Clear arrives once the workers are under way.
    while (popped < kItems / 10)
        std::this_thread::yield();
    queue.Clear();
    for (SThread& worker : workers)
        worker.Wait();

    EXPECT_EQ(queue.GetCount(), 0);
    for (auto& list : taken) {
        for (Counted* item : list)
            delete item;
    }
    EXPECT_EQ(Counted::Live, liveBefore) << "an object was lost or deleted twice";
}

TEST(SSafeQueueStress, PushWhileWorkersPopLosesNothing) {
    constexpr int kItems = 50000;
    SSafeQueue<int> queue;
    std::atomic<bool> producing = true;
    std::atomic<long> sum = 0;
    std::atomic<int> count = 0;
    SThread workers[2];
    for (SThread& worker : workers) {
        worker.SetCallback([&] {
            int item = 0;
            for (;;) {
                // The flag must be read before Pop. If it was already false, the last push had
                // finished, so a failed Pop means the queue is empty for good. Read after a failed
                // Pop, it could hide an item pushed in between, and that item would be left
                // behind.
                bool last = !producing;
                if (queue.Pop(item)) {
                    sum += item;
                    count++;
                } else if (last) {
                    return;
                }
            }
        });
        ASSERT_TRUE(worker.Start());
    }
    for (int i = 1; i <= kItems; i++)
        queue.Push(i);
    producing = false;
    for (SThread& worker : workers)
        worker.Wait();
    EXPECT_EQ(count, kItems);
    // The cast makes the product 2500050000 a long, since it does not fit a 32-bit int; half of
    // it, 1250025000, is the sum of 1 to 50000.
    EXPECT_EQ(sum, long(kItems) * (kItems + 1) / 2);
}

} // namespace
