#include "build/PassGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Workers that count their shares of each pass at the gate.
struct GATED_WORKERS {
    explicit GATED_WORKERS(int count) : gate(count) {
        for (int i = 0; i < count; i++)
            threads.emplace_back([this] {
                while (gate.WaitForPass()) {
                    shares++;
                    gate.EndPass();
                }
                left++;
            });
    }
    ~GATED_WORKERS() {
        gate.Close();
        for (std::thread& thread : threads)
            thread.join();
    }

    PassGate gate;
    std::atomic<int> shares = 0;
    std::atomic<int> left = 0;
    std::vector<std::thread> threads;
};

} // namespace

TEST(PassGate, EachPassEndsOnceEveryWorkerHasDoneItsShare) {
    for (int count : {1, 3, 7}) {
        SCOPED_TRACE(count);
        GATED_WORKERS workers(count);
        for (int pass = 1; pass <= 4; pass++) {
            workers.gate.RunPass();
            EXPECT_EQ(workers.shares, pass * count);
        }
        EXPECT_EQ(workers.left, 0);
        workers.gate.Close();
        workers.gate.Close();
        for (std::thread& thread : workers.threads)
            thread.join();
        workers.threads.clear();
        EXPECT_EQ(workers.left, count);
        EXPECT_EQ(workers.shares, 4 * count);
    }
}

TEST(PassGate, ForgottenWorkersAreNotWaitedFor) {
    PassGate gate(3);
    gate.Forget();
    gate.Forget();
    std::atomic<int> shares = 0;
    std::thread worker([&] {
        while (gate.WaitForPass()) {
            shares++;
            gate.EndPass();
        }
    });
    gate.RunPass();
    gate.RunPass();
    EXPECT_EQ(shares, 2);
    gate.Close();
    worker.join();
}
