#pragma once
#include <cstdint>
#include <vector>

#include "core/text/SString.h"
#include "core/threads/CRITICAL_LOCK.h"
#include "core/threads/SThread.h"
#include "platform/FolderWatch.h"
#include "platform/Messages.h"

// Watches folders on disk on a thread of its own and posts WM_TASK_DONE, with
// two parameters that the owner chose for the folder, to the folder's window
// when something in the folder changes: files and folders made, deleted or
// renamed, files written. Several changes seen at once make one message, and
// no message is posted while the folder's last one still waits to be taken.
// A folder that exists but cannot be watched (the system's limits reached, no
// access) posts WM_TASK_DONE with the failure code and the folder's second
// parameter instead, once per Start; TakeFailure then tells which and why.
// Owners call Stop, then Watch for each folder, then Start.
class SObserver {
public:
    explicit SObserver(std::uint64_t failureCode);
    // Stops the watching thread.
    virtual ~SObserver();
    SObserver(const SObserver&) = delete;
    SObserver& operator=(const SObserver&) = delete;

    // Adds a folder, taken into account from the next Start. A folder that
    // cannot be watched (missing, no access) is skipped then.
    void Watch(HWND window, std::uint64_t firstParameter, std::int64_t secondParameter,
               const char* path, bool subtree);
    // Starts watching; the thread ends at once when no folder can be watched.
    // False when no thread could be made.
    bool Start();
    // Ends the watching thread, paused or not, and forgets every folder.
    void Stop();
    // While paused, changes are not reported; owners pause while they write
    // files themselves. Watching resumes within a millisecond of the end.
    void SetPause(bool pause);
    // Whether the thread is watching folders.
    bool IsRunning();
    // The folder that could not be watched and the system's error number, once:
    // false when none failed since the last call.
    bool TakeFailure(SString& path, int& error);

private:
    struct _ITEM {
        HWND window = nullptr;
        std::uint64_t firstParameter = 0;
        std::int64_t secondParameter = 0;
        SString path;
        bool subtree = false;
    };

    // The thread's work.
    void Run();
    // Marks the watcher running; false when Stop came first.
    bool BeginRunning();
    // Posts the changes until Stop, a failed wait, or a pause after which no
    // folder can be watched any more.
    void WatchChanges(std::vector<_ITEM>& armed);
    // Watches the folders that can be; armed gets their items, in watch order.
    // False when none can.
    bool Arm(std::vector<_ITEM>& armed);
    // Under the lock: keeps the first failure since Start and tells its owner.
    void ReportFailure(const _ITEM& item, int error);
    // Waits while paused; false when Stop came meanwhile.
    bool WaitWhilePaused();
    // Under the lock: Stop has asked the thread to end.
    bool IsStopping() const { return !m_running || m_thread.IsStopRequested(); }

    SThread m_thread;
    const std::uint64_t m_failureCode;
    CRITICAL_LOCK m_lock; // guards the items, running, pause and failure
    bool m_running = false;
    bool m_pause = false;
    bool m_failureTold = false; // since Start
    std::vector<_ITEM> m_items;
    SString m_failedPath;
    int m_failedError = 0;
    platform::FolderWatch m_watch; // the thread's own; others only wake it
};
