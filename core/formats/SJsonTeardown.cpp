/*
 * Runs one background thread that deletes batches of JSON items in the order they were handed
 * over. Hand turns down small batches, calls made on the worker itself, and everything while
 * hooked containers live or after closing; the rest goes to Take, which queues a copy of the item
 * pointers. A false answer leaves the items with the caller.
 */
#include "core/formats/SJsonTeardown.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonPool.h"

namespace {

// Items waiting beyond this many are deleted by their caller: a program that
// drops documents faster than they are deleted must not grow without bound.
constexpr std::size_t kMaxBacklog = std::size_t(1) << 22;

std::atomic<int> HookedContainers = 0;
// Set once the worker is gone at process exit; what is dropped later is deleted by its caller.
std::atomic<bool> Closed = false;
thread_local bool OnWorker = false;

} // namespace

class SJsonTeardown::_Worker {
public:
    _Worker() : m_thread([this] { Run(); }) {}
    ~_Worker() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stop = true;
            Closed = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // The backlog counts the items handed over, not what lies below them: with 4,194,000 waiting,
    // 512 more would pass 4,194,304 and are refused.
    bool Take(SJsonItem* const* items, int count) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_stop || m_backlog + std::size_t(count) > kMaxBacklog) return false;
            m_batches.emplace_back(items, items + count);
            m_backlog += std::size_t(count);
        }
        m_wake.notify_all();
        return true;
    }

    void Drain() {
        std::unique_lock<std::mutex> lock(m_lock);
        m_idle.wait(lock, [this] { return m_backlog == 0; });
    }

private:
    void Run() {
        OnWorker = true;
        std::unique_lock<std::mutex> lock(m_lock);
        for (;;) {
            // A stop alone does not end the loop: batches still queued are deleted first, and the
            // destructor's join waits for that.
            m_wake.wait(lock, [this] { return m_stop || !m_batches.empty(); });
            if (m_batches.empty()) return;
            std::vector<SJsonItem*> batch = std::move(m_batches.front());
            m_batches.pop_front();
            // Deleting runs unlocked, so Take can queue more meanwhile.
            lock.unlock();
            DeleteInPlace(batch.data(), int(batch.size()));
            SJsonPool::FlushFrees();
            lock.lock();
            // Lowered only after the deletion, so Drain also waits for the batch in progress.
            m_backlog -= batch.size();
            if (m_backlog == 0) m_idle.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::vector<SJsonItem*>> m_batches;
    std::size_t m_backlog = 0;
    bool m_stop = false;
    // Declared last, so the other members exist before the thread starts using them.
    std::thread m_thread;
};

SJsonTeardown::_Worker& SJsonTeardown::GetWorker() {
    static _Worker worker;
    return worker;
}

void SJsonTeardown::DeleteInPlace(SJsonItem* const* items, int count) {
    SJsonItem::DeleteChildren(items, count);
}

bool SJsonTeardown::Hand(SJsonItem* const* items, int count) {
    if (count < kMinItems || OnWorker || HookedContainers > 0 || Closed) return false;
    return GetWorker().Take(items, count);
}

void SJsonTeardown::CountHooks(int change) {
    if (change) HookedContainers += change;
}

void SJsonTeardown::Drain() {
    if (!Closed) GetWorker().Drain();
}
