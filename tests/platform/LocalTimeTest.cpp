/*
 * Checks the conversion of milliseconds since 1970 to local calendar fields, and the current local
 * time against the C library. Each test sets TZ through a ScopedEnvironment before it converts,
 * since the expected fields hold for that zone only. Fixed times need no clock; the last test
 * reads the clock on both sides of the call it checks.
 */
#include "platform/LocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

#include "common/ScopedEnvironment.h"

using namespace platform;

TEST(LocalTime, LocalDateTimeTakesTheTimeZone) {
    struct Case {
        const char* zone;
        std::int64_t time;
        LocalDateTime local;
    };
    // The sign in a POSIX zone runs against the usual one: CET-1 is an hour ahead of UTC, so
    // 23:59:59.999 on 28 February becomes 00:59:59.999 on the 29th. Time -1 must round down to
    // second -1 with 999 milliseconds, not to second 0 with -1.
    const Case cases[] = {
        {"UTC", 951782400123, {2000, 2, 29, 0, 0, 0, 123}},
        {"UTC", 0, {1970, 1, 1, 0, 0, 0, 0}},
        {"UTC", -1, {1969, 12, 31, 23, 59, 59, 999}},
        {"CET-1", 951782399999, {2000, 2, 29, 0, 59, 59, 999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ScopedEnvironment zone("TZ", c.zone);
        LocalDateTime local = ToLocalDateTime(c.time);
        EXPECT_EQ(local.year, c.local.year);
        EXPECT_EQ(local.month, c.local.month);
        EXPECT_EQ(local.day, c.local.day);
        EXPECT_EQ(local.hour, c.local.hour);
        EXPECT_EQ(local.minute, c.local.minute);
        EXPECT_EQ(local.second, c.local.second);
        EXPECT_EQ(local.milliseconds, c.local.milliseconds);
    }
}

TEST(LocalTime, AppliesSummerTime) {
    ScopedEnvironment zone("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // 1 July 2024, 12:00 UTC is 14:00 in summer time; 1 January 12:00 UTC is 13:00.
    LocalDateTime summer = ToLocalDateTime(1719835200000);
    EXPECT_EQ(summer.month, 7);
    EXPECT_EQ(summer.hour, 14);
    LocalDateTime winter = ToLocalDateTime(1704110400000);
    EXPECT_EQ(winter.month, 1);
    EXPECT_EQ(winter.hour, 13);
}

// The precise clock's seconds: time() reads a coarse clock that may still show the second
// before the one the precise clock is in.
time_t PreciseSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

TEST(LocalTime, NowMatchesTheCLibrary) {
    ScopedEnvironment zone("TZ", "JST-9");
    for (int attempt = 0; attempt < 3; attempt++) {
        // An unchanged second on both sides of the call means that now was taken within it, so the
        // fields can be compared exactly.
        time_t before = PreciseSeconds();
        LocalDateTime now = GetLocalDateTimeNow();
        if (PreciseSeconds() != before) continue; // a second ticked over: try again
        tm expected{};
        ASSERT_NE(localtime_r(&before, &expected), nullptr);
        EXPECT_EQ(now.year, expected.tm_year + 1900);
        EXPECT_EQ(now.month, expected.tm_mon + 1);
        EXPECT_EQ(now.day, expected.tm_mday);
        EXPECT_EQ(now.hour, expected.tm_hour);
        EXPECT_EQ(now.minute, expected.tm_min);
        EXPECT_EQ(now.second, expected.tm_sec);
        EXPECT_GE(now.milliseconds, 0);
        EXPECT_LT(now.milliseconds, 1000);
        return;
    }
    FAIL() << "the clock ticked over on every attempt";
}
