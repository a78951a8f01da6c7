#pragma once
#include <cstdint>

namespace platform {

// A calendar date and time in the user's time zone.
struct SLocalTime {
    int year = 0;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

// The current local date and time.
SLocalTime GetLocalTimeNow();
// The local date and time of a moment given in seconds since 1970 (UTC) and
// milliseconds; all zero fields (day and month 1) when the C library cannot
// represent it.
SLocalTime ToLocalTime(int64_t unixSeconds, int milliseconds);

} // namespace platform
