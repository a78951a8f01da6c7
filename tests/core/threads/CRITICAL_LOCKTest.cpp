#include "core/threads/CRITICAL_LOCK.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Answers whether another thread gets through `lock` within a short while; the
// other thread is let go (and joined) before returning.
bool OtherThreadEnters(CRITICAL_LOCK& lock, CRITICAL_LOCK& heldByCaller) {
    std::atomic<bool> entered = false;
    std::thread other([&] {
        lock.Enter();
        entered = true;
        lock.Leave();
    });
    std::this_thread::sleep_for(50ms);
    bool early = entered;
    heldByCaller.Leave();
    other.join();
    heldByCaller.Enter();
    EXPECT_TRUE(entered) << "the other thread never got the lock";
    return early;
}

TEST(CRITICAL_LOCK, ExcludesOtherThreadsAndIsRecursive) {
    CRITICAL_LOCK lock;
    lock.Init();
    EXPECT_TRUE(lock.IsInitialised());
    lock.Enter();
    lock.Enter();
    lock.Leave();
    EXPECT_FALSE(OtherThreadEnters(lock, lock));
    lock.Leave();
}

TEST(CRITICAL_LOCK, UninitialisedLockDoesNothing) {
    CRITICAL_LOCK lock;
    lock.Enter();
    std::thread other([&] {
        lock.Enter();
        lock.Leave();
    });
    other.join();
    lock.Leave();
    lock.Destroy();
    EXPECT_FALSE(lock.IsInitialised());
}

TEST(CRITICAL_LOCK, DestroyedLockDoesNothing) {
    CRITICAL_LOCK lock;
    lock.Init();
    lock.Destroy();
    lock.Enter();
    std::thread other([&] { lock.Enter(); });
    other.join();
}

TEST(CRITICAL_LOCK, ChildLocksShareTheOutermostSection) {
    CRITICAL_LOCK parent;
    parent.Init();
    CRITICAL_LOCK child;
    child.Init();
    child.SetParent(&parent);
    EXPECT_FALSE(child.IsInitialised());
    CRITICAL_LOCK grandchild;
    grandchild.SetParent(&child);

    struct CASE {
        const char* name;
        CRITICAL_LOCK& held;
        CRITICAL_LOCK& tried;
    } cases[] = {
        {"child, then parent", child, parent},
        {"parent, then child", parent, child},
        {"grandchild, then child", grandchild, child},
    };
    for (CASE& c : cases) {
        SCOPED_TRACE(c.name);
        c.held.Enter();
        EXPECT_FALSE(OtherThreadEnters(c.tried, c.held));
        c.held.Leave();
    }
}

TEST(CRITICAL_LOCK, ChildDestructionLeavesTheParentAlone) {
    CRITICAL_LOCK parent;
    parent.Init();
    {
        CRITICAL_LOCK child;
        child.SetParent(&parent);
        child.Enter();
        child.Leave();
    }
    EXPECT_TRUE(parent.IsInitialised());
    parent.Enter();
    EXPECT_FALSE(OtherThreadEnters(parent, parent));
    parent.Leave();
}

TEST(CRITICAL_LOCK, SiblingsGuardOneCounter) {
    CRITICAL_LOCK parent;
    parent.Init();
    CRITICAL_LOCK first;
    CRITICAL_LOCK second;
    first.SetParent(&parent);
    second.SetParent(&parent);

    constexpr int kRounds = 200000;
    long counter = 0;
    auto add = [&](CRITICAL_LOCK& lock) {
        for (int i = 0; i < kRounds; i++) {
            CRITICAL_LOCK::Guard guard(lock);
            long seen = counter;
            counter = seen + 1;
        }
    };
    std::thread a(add, std::ref(first));
    std::thread b(add, std::ref(second));
    a.join();
    b.join();
    EXPECT_EQ(counter, 2L * kRounds);
}

} // namespace
