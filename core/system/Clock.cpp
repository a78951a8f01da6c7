#include "core/system/Clock.h"

#include <chrono>

namespace {
std::chrono::steady_clock::time_point ClockOrigin = std::chrono::steady_clock::now();
}

void SetClockOrigin() { ClockOrigin = std::chrono::steady_clock::now(); }

float GetTime() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - ClockOrigin).count();
}
