#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/threads/Forward.h"

// Worker threads that pixel jobs share their rows with. A job hands bands of
// rows out to the calling thread and to the workers that are free, and returns
// once every band is done: a worker that wakes late finds nothing left, so a busy
// machine never holds a job up. One job runs at a time; a job started while
// another runs is done by its caller alone. The threads start with the first
// job. The graphics device owns the process's one set, current from its
// construction to its destruction.
class SRowWorkers {
public:
    // Up to count worker threads, as many as can be had.
    explicit SRowWorkers(int count);
    ~SRowWorkers();
    SRowWorkers(const SRowWorkers&) = delete;
    SRowWorkers& operator=(const SRowWorkers&) = delete;

    // Runs work over the rows 0 to rows - 1, each row exactly once, with at
    // most helpers workers beside the caller.
    void Run(int rows, int helpers, const std::function<void(int first, int end)>& work);
    // The workers asked for; the first job starts them.
    int GetCount() const { return m_count; }

private:
    struct JOB {
        const std::function<void(int first, int end)>* work = nullptr;
        int rows = 0;
        int helpers = 0;
        int joined = 0; // under the lock
        std::atomic<int> next = 0;
    };

    void StartThreads();
    // Each worker's loop: wait for a job, take its bands, wait again.
    void OnWork();
    static void TakeBands(JOB& job);

    std::mutex m_lock;
    std::condition_variable m_wake; // a job or the stop request
    std::condition_variable m_idle; // the last worker left the job
    JOB* m_job = nullptr;          // the running job while it takes helpers
    unsigned m_generation = 0;      // counts jobs, so a worker joins each once
    int m_busy = 0;                 // workers inside a job
    bool m_stop = false;
    std::atomic<bool> m_running = false;
    int m_count = 0;
    bool m_started = false; // by the first job, which alone touches the threads
    std::vector<std::unique_ptr<SThread>> m_threads;
};

// The current workers; null when there are none, and jobs run on their caller.
extern SRowWorkers* RowWorkers;
