#pragma once
#include "assets/Forward.h"
#include "graphics/Forward.h"

// One compute job of an effect, the one a worker of that index uses. A job
// serves one caller at a time: callers that share an index take turns.
class PComputeThread {
public:
    explicit PComputeThread(PComputeEffect& effect) : m_effect(effect) {}
    virtual ~PComputeThread() = default;
    PComputeThread(const PComputeThread&) = delete;
    PComputeThread& operator=(const PComputeThread&) = delete;

    // Readies the job; false when it cannot serve.
    virtual bool Init() = 0;
    // Runs the job on the image in place; false leaves the image as it was.
    virtual bool Process(SImage* image) = 0;

    PComputeEffect& GetEffect() const { return m_effect; }

private:
    PComputeEffect& m_effect;
};
