/*
 * Owns its jobs in the order AddJob received them, so a job's index is its position; GetJob only
 * lends the pointer.
 */
#include "assets/PComputeEffect.h"

#include "assets/PComputeThread.h"

PComputeEffect::PComputeEffect() = default;

PComputeEffect::~PComputeEffect() = default;

void PComputeEffect::AddJob(std::unique_ptr<PComputeThread> job) {
    m_threads.push_back(std::move(job));
}

PComputeThread* PComputeEffect::GetJob(int index) const {
    if (index < 0 || index >= GetJobCount()) return nullptr;
    return m_threads[size_t(index)].get();
}
