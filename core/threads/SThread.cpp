#include "core/threads/SThread.h"

#include <system_error>

#include "core/threads/SThreadMap.h"
#include "core/time/Clock.h"
#include "core/time/Random.h"
#include "platform/Threads.h"

SThread::~SThread() {
    RequestStop();
    Wait();
}

bool SThread::Start() {
    if (IsCallerTheThread()) return false;
    RequestStop();
    Join();
    m_threadId = 0;
    m_creatorId = 0;
    m_stop = false;
    m_resumed = false;
    uint32_t creatorId = GetCurrentThreadId();
    try {
        m_thread = std::thread(&SThread::Entry, this);
    } catch (const std::system_error&) {
        return false;
    }
    // The identifiers are in place before the work begins, as with a thread made
    // suspended and then resumed.
    m_threadId.wait(0);
    m_creatorId = creatorId;
    m_resumed = true;
    m_resumed.notify_one();
    return true;
}

void SThread::Wait() {
    if (!Join()) return;
    m_threadId = 0;
    m_creatorId = 0;
    m_stop = false;
}

bool SThread::Join() {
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
