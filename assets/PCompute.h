#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "assets/Forward.h"
#include "graphics/Forward.h"
#include "project/Forward.h"

// The compute context: its effects, each with one job per worker. It runs on
// the processor; nothing is made before the first Init, and a failed Init is
// never retried.
class PCompute {
public:
    PCompute(PAssetHost& host, PSwitches& switches);
    virtual ~PCompute();
    PCompute(const PCompute&) = delete;
    PCompute& operator=(const PCompute&) = delete;

    // Makes the solidify effect with a job for each worker the first time and
    // logs it; false, for good and without a line, when a job cannot be made.
    // Any thread may call it.
    bool Init();
    // The solidify job of the worker's index, or null.
    PComputeSolidify* FindSolidifyJob(int index) const;
    // Solidifies the image on the worker's job when useGpu is set and the job
    // takes it; otherwise, or when the job refuses it, the image's own way.
    void SolidifyImage(SImage& image, int index, bool useGpu);

    int GetEffectCount() const;
    const PComputeEffect* GetEffect(int index) const;

protected:
    // A new job of the effect.
    virtual std::unique_ptr<PComputeThread> MakeJob(PComputeEffect& effect);

private:
    bool CreateEffects(int count);

    PAssetHost& m_host;
    PSwitches& m_switches;
    std::mutex m_initLock;
    std::atomic<bool> m_initialised = false;
    std::atomic<bool> m_failed = false;
    std::vector<std::unique_ptr<PComputeEffect>> m_effects;
};
