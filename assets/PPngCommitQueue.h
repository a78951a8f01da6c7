#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "assets/Forward.h"
#include "assets/PThreadFixPng.h"

// The repaired files of one pass waiting to replace their originals. The thread
// that runs the pass replaces them one after another while the workers go on
// solidifying, so the disk's syncs no longer hold the workers up. When too many
// wait, the worker that stages one more replaces the oldest itself; at the end
// each worker helps replace what still waits.
class PPngCommitQueue {
public:
    explicit PPngCommitQueue(PAssetHost& host);
    ~PPngCommitQueue();
    PPngCommitQueue(const PPngCommitQueue&) = delete;
    PPngCommitQueue& operator=(const PPngCommitQueue&) = delete;

    // Queues a written file; answers the oldest one for the caller to replace
    // when the queue is full.
    std::optional<PThreadFixPng::STAGED> Push(PThreadFixPng::STAGED staged);
    // The oldest waiting file, taken off the queue.
    std::optional<PThreadFixPng::STAGED> Take();
    // A worker has staged its last file.
    void Leave();
    // Replaces the files as they come until the given number of workers has
    // left and none waits.
    void CommitUntilLeft(int workers);
    // The files replaced by CommitUntilLeft.
    const std::vector<PThreadFixPng::DONE>& GetDone() const { return m_done; }

private:
    // Open temporaries stay within the process's file limit on a slow disk.
    static constexpr std::size_t kMaxWaiting = 64;

    PAssetHost& m_host;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<PThreadFixPng::STAGED> m_waiting;
    int m_left = 0;
    std::vector<PThreadFixPng::DONE> m_done;
};
