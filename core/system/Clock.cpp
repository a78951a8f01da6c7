#include "core/system/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {
std::chrono::steady_clock::time_point ClockOrigin = std::chrono::steady_clock::now();
}

void SetClockOrigin() { ClockOrigin = std::chrono::steady_clock::now(); }

float GetTime() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - ClockOrigin).count();
}

void SeedRandom() {
    float time = GetTime();
    srand(unsigned((time - std::floor(time)) * 1000000.0f));
}
