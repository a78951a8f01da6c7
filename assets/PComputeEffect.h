#pragma once
#include <memory>
#include <vector>

#include "assets/Forward.h"

// One kind of compute work with a job for each worker, addressed by the
// worker's index.
class PComputeEffect {
public:
    PComputeEffect();
    ~PComputeEffect();
    PComputeEffect(const PComputeEffect&) = delete;
    PComputeEffect& operator=(const PComputeEffect&) = delete;

    void AddJob(std::unique_ptr<PComputeThread> job);
    // The job of that worker; null outside the list.
    PComputeThread* GetJob(int index) const;
    int GetJobCount() const { return int(m_threads.size()); }

private:
    std::vector<std::unique_ptr<PComputeThread>> m_threads;
};
