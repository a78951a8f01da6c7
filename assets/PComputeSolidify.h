#pragma once
#include <mutex>

#include "assets/PComputeThread.h"

// The solidify job, one pass: every pixel of alpha 0 takes the colour of its
// first visible neighbour in the order left-up, up, right-up, left, right,
// left-down, down, right-down, and stays transparent; a pixel with no visible
// neighbour keeps its colour. Visible pixels never change, so the pass runs in
// place. Images without alpha stay as they are.
class PComputeSolidify : public PComputeThread {
public:
    // The largest image a job takes, 2048 x 2048.
    static constexpr int kMaxPixels = 4194304;

    using PComputeThread::PComputeThread;

    bool Init() override { return true; }
    // False for a missing or empty image and one of more than kMaxPixels.
    bool Process(SImage* image) override;

private:
    std::mutex m_lock;
};
