#include "core/disk/SObserver.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/MessageLoop.h"

SObserver::SObserver(std::uint64_t failureCode) : m_failureCode(failureCode) {
    m_thread.SetCallback([this] { Run(); });
}

SObserver::~SObserver() {
    Stop();
}

void SObserver::Watch(HWND window, std::uint64_t firstParameter, std::int64_t secondParameter,
                      const char* path, bool subtree) {
    CRITICAL_LOCK::Guard guard(m_lock);
    m_items.push_back({window, firstParameter, secondParameter, path, subtree});
}

bool SObserver::Start() {
    // A thread still watching waits on its folders: it is woken to end, or
    // starting anew would wait for it forever.
    {
        CRITICAL_LOCK::Guard guard(m_lock);
        m_thread.RequestStop();
        m_watch.Wake();
        m_failureTold = false;
    }
    return m_thread.Start();
}

// Waking the thread, rather than closing what it waits on, ends its wait.
void SObserver::Stop() {
    {
        CRITICAL_LOCK::Guard guard(m_lock);
        m_running = false;
        m_items.clear();
        m_thread.RequestStop();
        m_watch.Wake();
    }
    m_thread.Wait();
}

void SObserver::SetPause(bool pause) {
    CRITICAL_LOCK::Guard guard(m_lock);
    m_pause = pause;
}

bool SObserver::IsRunning() {
    CRITICAL_LOCK::Guard guard(m_lock);
    return m_running;
}

bool SObserver::TakeFailure(SString& path, int& error) {
    CRITICAL_LOCK::Guard guard(m_lock);
    if (m_failedPath.IsEmpty()) return false;
    path = m_failedPath;
    error = m_failedError;
    m_failedPath = SString();
    return true;
}

void SObserver::Run() {
    std::vector<_ITEM> armed;
    if (Arm(armed) && BeginRunning()) WatchChanges(armed);
    CRITICAL_LOCK::Guard guard(m_lock);
    m_watch.Clear();
    m_running = false;
}

bool SObserver::BeginRunning() {
    CRITICAL_LOCK::Guard guard(m_lock);
    if (m_thread.IsStopRequested()) return false;
    m_running = true;
    m_pause = false;
    return true;
}

void SObserver::WatchChanges(std::vector<_ITEM>& armed) {
    for (bool rearm = false;;) {
        if (rearm && (!WaitWhilePaused() || !Arm(armed))) return;
        rearm = false;
        int index = m_watch.Wait();
        {
            CRITICAL_LOCK::Guard guard(m_lock);
            if (index < 0 || IsStopping()) return;
            // Changes made during a pause are the owner's own: the watch is
            // dropped and made again once the pause is over.
            if (m_pause) {
                m_watch.Clear();
                rearm = true;
                continue;
            }
        }
        // One message waiting tells the owner all: a flood of changes must not
        // fill its queue.
        const _ITEM& item = armed[size_t(index)];
        platform::PostMessageOnce(item.window, WM_TASK_DONE, item.firstParameter,
                                  item.secondParameter);
    }
}

bool SObserver::Arm(std::vector<_ITEM>& armed) {
    CRITICAL_LOCK::Guard guard(m_lock);
    m_watch.Clear();
    armed.clear();
    // Clearing took any wake meant to end the thread.
    if (m_thread.IsStopRequested()) return false;
    for (const _ITEM& item : m_items) {
        if (m_watch.Add(item.path.GetText(), item.subtree) >= 0) armed.push_back(item);
        // A missing folder is no failure: owners watch folders that may come later.
        else if (errno != ENOENT && errno != ENOTDIR)
            ReportFailure(item, errno);
    }
    return !armed.empty();
}

void SObserver::ReportFailure(const _ITEM& item, int error) {
    if (m_failureTold) return;
    m_failureTold = true;
    m_failedPath = item.path;
    m_failedError = error;
    platform::PostMessageOnce(item.window, WM_TASK_DONE, m_failureCode, item.secondParameter);
}

bool SObserver::WaitWhilePaused() {
    for (;;) {
        {
            CRITICAL_LOCK::Guard guard(m_lock);
            if (IsStopping()) return false;
            if (!m_pause) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
