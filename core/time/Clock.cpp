#include "core/time/Clock.h"

#include <chrono>

#include "core/time/STimer.h"

namespace {
std::chrono::steady_clock::time_point ClockOrigin = std::chrono::steady_clock::now();

// The last width digits of n's decimal text, zero-padded; zeros for n < 0.
SString FormatFixedWidth(int n, int width) {
    if (n < 0) n = 0;
    SString digits(n, width);
    return digits.Right(width);
}
} // namespace

void SetClockOrigin() {
    ClockOrigin = std::chrono::steady_clock::now();
}

float GetTime() {
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - ClockOrigin).count();
}

int GetDaysInMonth(int year, int month) {
    switch (month) {
    case 2: {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return month >= 1 && month <= 12 ? 31 : 0;
    }
}

SString FormatNumber2(int n) {
    return FormatFixedWidth(n, 2);
}

SString FormatNumber3(int n) {
    return FormatFixedWidth(n, 3);
}

SString FormatDuration(int milliseconds) {
    // A timer of its own rather than a shared one: build workers format
    // durations on their own threads.
    STimer timer;
    timer.SetDuration(milliseconds);
    SString text("2m:2s.3z");
    timer.FormatDuration(&text);
    return text;
}
