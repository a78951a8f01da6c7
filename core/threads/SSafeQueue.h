#pragma once
#include <deque>
#include <utility>

#include "core/threads/CRITICAL_LOCK.h"

// A first-in first-out job queue between threads. Every operation holds the
// queue's lock for one short step; Pop never waits, so a worker that gets false
// has no more work. Pointer items are never deleted here.
template <class T> class SSafeQueue {
public:
    SSafeQueue() = default;
    virtual ~SSafeQueue() = default;
    SSafeQueue(const SSafeQueue&) = delete;
    SSafeQueue& operator=(const SSafeQueue&) = delete;

    void Push(T item) {
        CRITICAL_LOCK::Guard guard(m_lock);
        m_items.push_back(std::move(item));
    }
    // Moves the oldest item into out; false, with out untouched, when empty.
    bool Pop(T& out) {
        CRITICAL_LOCK::Guard guard(m_lock);
        if (m_items.empty()) return false;
        out = std::move(m_items.front());
        m_items.pop_front();
        return true;
    }
    int GetCount() {
        CRITICAL_LOCK::Guard guard(m_lock);
        return int(m_items.size());
    }
    // Empties the queue; the items are destroyed after the lock is left.
    virtual void Clear() { TakeAll(); }

protected:
    std::deque<T> TakeAll() {
        std::deque<T> taken;
        CRITICAL_LOCK::Guard guard(m_lock);
        taken.swap(m_items);
        return taken;
    }

    std::deque<T> m_items;
    CRITICAL_LOCK m_lock;
};
