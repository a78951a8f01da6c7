/*
 * Makes its effect on the first Init, with one solidify job for each configured thread, and hands
 * an image to the job of the caller's index. SolidifyImage calls Init itself and falls back to the
 * image's own Solidify whenever no job serves.
 */
#include "assets/PCompute.h"

#include "assets/PAssetHost.h"
#include "assets/PComputeEffect.h"
#include "assets/PComputeSolidify.h"
#include "graphics/SImage.h"
#include "project/PSwitches.h"

PCompute::PCompute(PAssetHost& host, PSwitches& switches) : m_host(host), m_switches(switches) {}

PCompute::~PCompute() = default;

bool PCompute::Init() {
    // This test without the lock spares later callers the mutex. The flag is set only after
    // m_effects is filled, so a thread that reads true finds the finished list.
    if (m_initialised) return true;
    std::lock_guard<std::mutex> guard(m_initLock);
    if (m_failed) return false;
    if (m_initialised) return true;
    if (!CreateEffects(m_switches.GetThreadCount())) {
        m_failed = true;
        return false;
    }
    m_initialised = true;
    m_host.Log("Compute initialized on the processor.");
    return true;
}

bool PCompute::CreateEffects(int count) {
    auto effect = std::make_unique<PComputeEffect>();
    for (int i = 0; i < count; i++) {
        std::unique_ptr<PComputeThread> job = MakeJob(*effect);
        if (!job || !job->Init()) return false;
        effect->AddJob(std::move(job));
    }
    // Reached only when every job was made; a failure above drops the local effect and leaves
    // m_effects empty.
    m_effects.push_back(std::move(effect));
    return true;
}

std::unique_ptr<PComputeThread> PCompute::MakeJob(PComputeEffect& effect) {
    return std::make_unique<PComputeSolidify>(effect);
}

PComputeSolidify* PCompute::FindSolidifyJob(int index) const {
    if (!m_initialised) return nullptr;
    for (const std::unique_ptr<PComputeEffect>& effect : m_effects)
        if (auto* job = dynamic_cast<PComputeSolidify*>(effect->GetJob(index))) return job;
    return nullptr;
}

void PCompute::SolidifyImage(SImage& image, int index, bool useGpu) {
    if (useGpu && Init()) {
        PComputeSolidify* job = FindSolidifyJob(index);
        // Process refuses before it changes a pixel, so the fallback starts from the untouched
        // image.
        if (job && job->Process(&image)) return;
    }
    image.Solidify();
}

int PCompute::GetEffectCount() const {
    return m_initialised ? int(m_effects.size()) : 0;
}

const PComputeEffect* PCompute::GetEffect(int index) const {
    if (index < 0 || index >= GetEffectCount()) return nullptr;
    return m_effects[size_t(index)].get();
}
