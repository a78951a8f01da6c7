/*
 * Checks that CRITICAL_LOCK keeps other threads out, nests on one thread and shares a single
 * section between locks joined by SetParent. Two helpers carry the tests: one holds a lock and
 * watches whether a second thread gets in, the other lets two threads update a plain counter and
 * returns what is left of their increments. A test enters the held lock once before calling the
 * first helper and leaves it afterwards, because the helper releases and re-enters that lock on
 * the way.
 */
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
    // Sampled before heldByCaller is released, so true means that the other thread got in while
    // the caller still held its lock.
    bool early = entered;
    // This Leave lets the blocked thread finish. The caller must hold the lock at exactly one
    // level: with a second level still held, the join below would never return. The Enter after
    // the join restores the level for the caller's own Leave.
    heldByCaller.Leave();
    other.join();
    heldByCaller.Enter();
    EXPECT_TRUE(entered) << "the other thread never got the lock";
    return early;
}

constexpr int kCountRounds = 200000;

// Two threads each add kCountRounds to one counter, one through each lock, with
// a read and a write apart: a lock that does not exclude loses increments.
long CountFromTwoThreads(CRITICAL_LOCK& first, CRITICAL_LOCK& second) {
    // A plain long on purpose: the locks alone order the two threads' reads and writes, and the
    // joins make the final value visible here.
    long counter = 0;
    auto add = [&](CRITICAL_LOCK& lock) {
        for (int i = 0; i < kCountRounds; i++) {
            // The guard spans the read and the write. Without exclusion both threads could read 5
            // and both store 6, losing one increment.
            CRITICAL_LOCK::Guard guard(lock);
            long seen = counter;
            counter = seen + 1;
        }
    };
    // std::ref passes the caller's own lock; without it std::thread would try to copy the lock for
    // the new thread.
    std::thread a(add, std::ref(first));
    std::thread b(add, std::ref(second));
    a.join();
    b.join();
    return counter;
}

TEST(CRITICAL_LOCK, ExcludesOtherThreadsAndIsRecursive) {
    CRITICAL_LOCK lock;
    EXPECT_TRUE(lock.IsInitialised());
    lock.Enter();
    lock.Enter();
    // One Leave for two Enters keeps the lock held at one level. A lock that opened at the first
    // Leave would let the other thread in below.
    lock.Leave();
    EXPECT_FALSE(OtherThreadEnters(lock, lock));
    lock.Leave();
}

TEST(CRITICAL_LOCK, InitAndReparentingLeaveALockThatLocks) {
    struct CASE {
        const char* name;
        void (*prepare)(CRITICAL_LOCK& lock, CRITICAL_LOCK& other);
    } cases[] = {
        {"Init on a fresh lock", [](CRITICAL_LOCK& lock, CRITICAL_LOCK&) { lock.Init(); }},
        {"Init drops the parent",
         [](CRITICAL_LOCK& lock, CRITICAL_LOCK& other) {
             lock.SetParent(&other);
             lock.Init();
         }},
        {"parent set back to null",
         [](CRITICAL_LOCK& lock, CRITICAL_LOCK& other) {
             lock.SetParent(&other);
             lock.SetParent(nullptr);
         }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        CRITICAL_LOCK lock;
        CRITICAL_LOCK other;
        c.prepare(lock, other);
        EXPECT_TRUE(lock.IsInitialised());
        lock.Enter();
        EXPECT_FALSE(OtherThreadEnters(lock, lock));
        lock.Leave();
    }
}

TEST(CRITICAL_LOCK, ParentChainsThatLoopAreRefused) {
    CRITICAL_LOCK first;
    CRITICAL_LOCK second;
    first.SetParent(&second);
    // This would close the loop first, second, first, and the next call would make second its own
    // parent. Both must leave second as a lock without a parent, while the link from first to
    // second stays.
    second.SetParent(&first);
    second.SetParent(&second);
    EXPECT_TRUE(second.IsInitialised());
    EXPECT_FALSE(first.IsInitialised());
    second.Enter();
    EXPECT_FALSE(OtherThreadEnters(first, second));
    second.Leave();
}

TEST(CRITICAL_LOCK, ChildLocksShareTheOutermostSection) {
    CRITICAL_LOCK parent;
    CRITICAL_LOCK child;
    child.Init();
    child.SetParent(&parent);
    // A lock that has a parent answers false, whereas one whose parent was dropped answers true
    // again.
    EXPECT_FALSE(child.IsInitialised());
    CRITICAL_LOCK grandchild;
    // grandchild reaches parent through child, so its row checks that a chain of two steps ends at
    // the same section as a chain of one.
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
    {
        // child is destroyed while still linked. The checks after the block would fail if its
        // destructor tore down the section it shares with parent.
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

TEST(CRITICAL_LOCK, OneLockGuardsOneCounterFromTwoThreads) {
    CRITICAL_LOCK parent;
    CRITICAL_LOCK child;
    child.SetParent(&parent);
    struct CASE {
        const char* name;
        CRITICAL_LOCK& first;
        CRITICAL_LOCK& second;
    } cases[] = {
        {"one lock", parent, parent},
        {"a child and its parent", child, parent},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Two threads with 200000 rounds each must give 400000; a smaller number means lost
        // increments.
        EXPECT_EQ(CountFromTwoThreads(c.first, c.second), 2L * kCountRounds);
    }
}

TEST(CRITICAL_LOCK, SiblingsGuardOneCounter) {
    CRITICAL_LOCK parent;
    CRITICAL_LOCK first;
    CRITICAL_LOCK second;
    first.SetParent(&parent);
    second.SetParent(&parent);
    // Neither thread enters parent directly, so exclusion depends on both siblings leading to the
    // same section.
    EXPECT_EQ(CountFromTwoThreads(first, second), 2L * kCountRounds);
}

} // namespace
