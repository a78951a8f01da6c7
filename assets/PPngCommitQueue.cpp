/*
 * Hands staged files, oldest first, from the workers to the thread in CommitUntilLeft, with one
 * mutex guarding the list and the count of departed workers. Replacing a file happens outside that
 * mutex, on whichever thread took it.
 */
#include "assets/PPngCommitQueue.h"

#include "platform/AtomicFileWriter.h"

PPngCommitQueue::PPngCommitQueue(PAssetHost& host) : m_host(host) {}

// Files still waiting are dropped with their temporaries: their originals stay.
PPngCommitQueue::~PPngCommitQueue() = default;

std::optional<PThreadFixPng::STAGED> PPngCommitQueue::Push(PThreadFixPng::STAGED staged) {
    std::optional<PThreadFixPng::STAGED> oldest;
    std::lock_guard<std::mutex> guard(m_lock);
    m_waiting.push_back(std::move(staged));
    // With 64 waiting, a 65th push gives the oldest back and leaves 64; the caller must commit
    // what it receives.
    if (m_waiting.size() > kMaxWaiting) {
        oldest = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    m_changed.notify_one();
    return oldest;
}

std::optional<PThreadFixPng::STAGED> PPngCommitQueue::Take() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_waiting.empty()) return std::nullopt;
    std::optional<PThreadFixPng::STAGED> oldest = std::move(m_waiting.front());
    m_waiting.pop_front();
    return oldest;
}

void PPngCommitQueue::Leave() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_left++;
    m_changed.notify_one();
}

void PPngCommitQueue::CommitUntilLeft(int workers) {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [&] { return !m_waiting.empty() || m_left >= workers; });
        // The wait also ends on a file, so an empty list here means that all workers have left.
        if (m_waiting.empty()) return;
        PThreadFixPng::STAGED staged = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Unlocked so that workers can push and take during the slow commit; m_done needs no lock
        // because only this thread appends to it.
        lock.unlock();
        m_done.push_back(PThreadFixPng::Commit(m_host, staged));
        lock.lock();
    }
}
