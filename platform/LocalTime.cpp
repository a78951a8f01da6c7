/*
 * Splits UTC milliseconds into calendar fields by the C library's time zone rules; the current
 * time takes the same path, read from the system clock and cut to whole milliseconds.
 */
#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

LocalDateTime ToLocalDateTime(std::int64_t time) {
    // Whole seconds rounded down, also before 1970.
    std::int64_t seconds = time / 1000 - (time % 1000 < 0 ? 1 : 0);
    time_t clock = static_cast<time_t>(seconds);
    tm fields{};
    localtime_r(&clock, &fields);
    LocalDateTime local;
    local.year = fields.tm_year + 1900;
    local.month = fields.tm_mon + 1;
    local.day = fields.tm_mday;
    local.hour = fields.tm_hour;
    local.minute = fields.tm_min;
    local.second = fields.tm_sec;
    // For time -1, seconds is -1 and this gives -1 + 1000 = 999, never negative.
    local.milliseconds = static_cast<int>(time - seconds * 1000);
    return local;
}

LocalDateTime GetLocalDateTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return ToLocalDateTime(std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

} // namespace platform
