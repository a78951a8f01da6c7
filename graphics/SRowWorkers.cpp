/*
 * Shares the rows of a job between the calling thread and helper threads, which are started at the
 * first job that wants them. Run publishes a job that lives on its own stack, takes bands of it
 * too, then withdraws it and waits until no helper is inside. Helpers sleep between jobs and leave
 * once the destructor raises the stop flag.
 */
#include "graphics/SRowWorkers.h"

#include <algorithm>

#include "core/threads/SThread.h"

SRowWorkers* RowWorkers = nullptr;

namespace {

// Rows taken at a time: small enough to share uneven rows out, large enough
// that taking them costs nothing.
constexpr int kBandRows = 8;

} // namespace

SRowWorkers::SRowWorkers(int count) : m_count(std::max(count, 0)) {
    RowWorkers = this;
}

SRowWorkers::~SRowWorkers() {
    if (RowWorkers == this) RowWorkers = nullptr;
    {
        std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_threads.clear();
}

void SRowWorkers::StartThreads() {
    m_started = true;
    for (int i = 0; i < m_count; i++) {
        auto thread = std::make_unique<SThread>();
        thread->SetCallback([this] { OnWork(); });
        if (!thread->Start()) break;
        m_threads.push_back(std::move(thread));
    }
}

void SRowWorkers::TakeBands(JOB& job) {
    // Each fetch_add claims one band: 20 rows go out as 0 to 8, 8 to 16 and 16 to 20, the end
    // excluded.
    for (int first = job.next.fetch_add(kBandRows); first < job.rows;
         first = job.next.fetch_add(kBandRows))
        (*job.work)(first, std::min(job.rows, first + kBandRows));
}

void SRowWorkers::Run(int rows, int helpers, const std::function<void(int first, int end)>& work) {
    if (rows < 1) return;
    // A call made while another is running, even from inside its work, does all its rows on its
    // own thread instead of waiting.
    if (helpers < 1 || m_count == 0 || m_running.exchange(true)) {
        work(0, rows);
        return;
    }
    if (!m_started) StartThreads();
    JOB job;
    job.work = &work;
    job.rows = rows;
    job.helpers = helpers;
    {
        std::lock_guard lock(m_lock);
        m_job = &job;
        m_generation++;
    }
    m_wake.notify_all();
    TakeBands(job);
    {
        // No worker joins from here on; those inside finish their last band.
        std::unique_lock lock(m_lock);
        m_job = nullptr;
        m_idle.wait(lock, [this] { return m_busy == 0; });
    }
    m_running = false;
}

void SRowWorkers::OnWork() {
    unsigned seen = 0;
    std::unique_lock lock(m_lock);
    while (true) {
        m_wake.wait(lock, [&] { return m_stop || (m_job && m_generation != seen); });
        if (m_stop) return;
        // Remembering the generation keeps a helper from joining the same job twice, and from
        // spinning on one that has no room for it.
        seen = m_generation;
        JOB& job = *m_job;
        if (job.joined >= job.helpers) continue;
        job.joined++;
        m_busy++;
        lock.unlock();
        TakeBands(job);
        lock.lock();
        if (--m_busy == 0) m_idle.notify_all();
    }
}
