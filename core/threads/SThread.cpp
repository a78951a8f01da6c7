/*
 * Runs a worker thread through a two-step start. Launch makes the thread, whose Entry stores its
 * identifier and then blocks; Resume waits for that identifier, records the creator and releases
 * it. The work thus begins with both identifiers in place, and each launched thread needs its
 * Resume.
 */
#include "core/threads/SThread.h"

#include <system_error>
#include <vector>

#include "core/threads/SThreadMap.h"
#include "core/time/Clock.h"
#include "core/time/Random.h"
#include "platform/Threads.h"

SThread::~SThread() {
    RequestStop();
    Wait();
}

bool SThread::Start() {
    if (!Launch()) return false;
    Resume(GetCurrentThreadId());
    return true;
}

void SThread::StartAll(std::span<SThread* const> threads) {
    const uint32_t creatorId = GetCurrentThreadId();
    std::vector<SThread*> launched;
    for (SThread* thread : threads)
        if (thread->Launch()) launched.push_back(thread);
    for (SThread* thread : launched)
        thread->Resume(creatorId);
}

bool SThread::Launch() {
    if (IsCallerTheThread()) return false;
    RequestStop();
    Join();
    // Cleared before the new thread exists, so that Resume cannot take the previous run's
    // identifier for the new one.
    m_threadId = 0;
    m_creatorId = 0;
    // The stop request is withdrawn only after Join, or the previous run might miss it.
    m_stop = false;
    m_resumed = false;
    try {
        m_thread = std::thread(&SThread::Entry, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// The identifiers are in place before the work begins, as with a thread made
// suspended and then resumed.
void SThread::Resume(uint32_t creatorId) {
    m_threadId.wait(0);
    m_creatorId = creatorId;
    m_resumed = true;
    m_resumed.notify_one();
}

void SThread::Wait() {
    if (!Join()) return;
    m_threadId = 0;
    m_creatorId = 0;
    m_stop = false;
}

bool SThread::Join() {
    // A thread that joined itself would wait for its own end.
    if (!m_thread.joinable() || IsCallerTheThread()) return false;
    m_thread.join();
    return true;
}

bool SThread::IsCallerTheThread() const {
    return m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id();
}

void SThread::Entry() {
    uint32_t threadId = GetCurrentThreadId();
    m_threadId = threadId;
    m_threadId.notify_one();
    m_resumed.wait(false);

    RegisterThread(threadId);
    SeedRandom();
    OnStart();
    if (m_callback) m_callback();
    Run();
    UnregisterThread(threadId);
    m_threadId = 0;
}
