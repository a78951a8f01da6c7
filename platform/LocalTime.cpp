#include "platform/LocalTime.h"

#include <ctime>

namespace platform {

SLocalTime GetLocalTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return ToLocalTime(int64_t(now.tv_sec), int(now.tv_nsec / 1000000));
}

SLocalTime ToLocalTime(int64_t unixSeconds, int milliseconds) {
    SLocalTime local;
    time_t seconds = time_t(unixSeconds);
    tm fields{};
    if (!localtime_r(&seconds, &fields)) return local;
    local.year = fields.tm_year + 1900;
    local.month = fields.tm_mon + 1;
    local.day = fields.tm_mday;
    local.hour = fields.tm_hour;
    local.minute = fields.tm_min;
    // A leap second shows as the last second of its minute.
    local.second = fields.tm_sec < 60 ? fields.tm_sec : 59;
    local.milliseconds = milliseconds;
    return local;
}

} // namespace platform
