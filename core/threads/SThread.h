#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <thread>

#include "core/threads/SValue.h"

// The one worker-thread class. The work is OnStart, then the callback when one is
// set, then Run. A thread is never killed: its owner asks it to stop and waits.
// A subclass that overrides Run must call Wait in its own destructor, before its
// members go.
class SThread {
public:
    SThread() = default;
    // Asks a running thread to stop and waits for it.
    virtual ~SThread();
    SThread(const SThread&) = delete;
    SThread& operator=(const SThread&) = delete;

    // Starts a fresh run; a previous run is asked to stop and waited for first.
    // False when no thread could be made, or when called from the thread itself.
    bool Start();
    // Starts each as Start does, the threads side by side: every thread is made
    // before the first is waited for. One that could not be made holds no thread;
    // the caller's own is passed over and keeps running, as Start refuses it.
    static void StartAll(std::span<SThread* const> threads);
    // Waits without time-out for the thread to end and forgets it; returns at once
    // when no thread is held.
    void Wait();
    // Sets the stop request that the work polls; Start and Wait clear it.
    void RequestStop() { m_stop = true; }
    bool IsStopRequested() const { return m_stop; }

    // Set before Start.
    void SetCallback(std::function<void()> callback) { m_callback = std::move(callback); }
    SValue& GetValue() { return m_value; }

    // 0 once the work has ended, though the thread is held until Wait or Start.
    uint32_t GetThreadId() const { return m_threadId; }
    uint32_t GetCreatorId() const { return m_creatorId; }
    bool HasThread() const { return m_thread.joinable(); }

protected:
    virtual void OnStart() {}
    virtual void Run() {}

private:
    // The two halves of a start: the thread made, then let run once it has stored
    // its identifier.
    bool Launch();
    void Resume(uint32_t creatorId);
    // Runs on the new thread: registers it in the application state around the work.
    void Entry();
    // Joins the held thread, unless the caller is that thread.
    bool Join();
    bool IsCallerTheThread() const;

    std::thread m_thread;
    std::atomic<uint32_t> m_threadId = 0;
    std::atomic<uint32_t> m_creatorId = 0;
    std::atomic<bool> m_stop = false;
    // The new thread waits on it until Start has stored the identifiers.
    std::atomic<bool> m_resumed = false;
    std::function<void()> m_callback;
    SValue m_value;
};
