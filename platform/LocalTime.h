#pragma once
#include <cstdint>

namespace platform {

// A moment in the local time zone, as calendar fields.
struct LocalDateTime {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};

// The local date and time of a moment in milliseconds since 1970 (UTC).
LocalDateTime ToLocalDateTime(std::int64_t time);
// The current local date and time.
LocalDateTime GetLocalDateTimeNow();

} // namespace platform
