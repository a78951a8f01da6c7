#pragma once
#include <time.h>

#include <algorithm>
#include <vector>

// The processor time the process has used, in milliseconds.
inline double ProcessMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    constexpr double kMillisecondsPerSecond = 1e3;
    constexpr double kNanosecondsPerMillisecond = 1e6;
    return double(now.tv_sec) * kMillisecondsPerSecond +
           double(now.tv_nsec) / kNanosecondsPerMillisecond;
}

// The middle value; of an even count, the mean of the two middle ones.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
