#include "platform/LocalTime.h"

#include <gtest/gtest.h>

#include "ScopedTimeZone.h"

namespace {

// 10 December 2024, 19:59:47 UTC.
constexpr int64_t kMoment = 1733860787;

void ExpectFields(const platform::SLocalTime& t, int year, int month, int day, int hour, int minute,
                  int second, int milliseconds) {
    EXPECT_EQ(t.year, year);
    EXPECT_EQ(t.month, month);
    EXPECT_EQ(t.day, day);
    EXPECT_EQ(t.hour, hour);
    EXPECT_EQ(t.minute, minute);
    EXPECT_EQ(t.second, second);
    EXPECT_EQ(t.milliseconds, milliseconds);
}

} // namespace

TEST(LocalTime, FollowsTheTimeZone) {
    {
        ScopedTimeZone zone("UTC0");
        ExpectFields(platform::ToLocalTime(kMoment, 123), 2024, 12, 10, 19, 59, 47, 123);
    }
    {
        // Five hours behind UTC: the local day is still the 10th.
        ScopedTimeZone zone("EST5");
        ExpectFields(platform::ToLocalTime(kMoment, 0), 2024, 12, 10, 14, 59, 47, 0);
    }
    {
        // Past midnight east of UTC: the local date moves on a day.
        ScopedTimeZone zone("JST-9");
        ExpectFields(platform::ToLocalTime(kMoment, 999), 2024, 12, 11, 4, 59, 47, 999);
    }
}

TEST(LocalTime, AppliesSummerTime) {
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 1 July 2024, 12:00 UTC is 14:00 in summer time; 1 January is one hour ahead.
    ExpectFields(platform::ToLocalTime(1719835200, 0), 2024, 7, 1, 14, 0, 0, 0);
    ExpectFields(platform::ToLocalTime(1704110400, 0), 2024, 1, 1, 13, 0, 0, 0);
}

TEST(LocalTime, NowMatchesTheCLibrary) {
    ScopedTimeZone zone("JST-9");
    for (int attempt = 0; attempt < 3; attempt++) {
        time_t before = time(nullptr);
        platform::SLocalTime now = platform::GetLocalTimeNow();
        if (time(nullptr) != before) continue; // a second ticked over: try again
        tm expected{};
        ASSERT_NE(localtime_r(&before, &expected), nullptr);
        ExpectFields(now, expected.tm_year + 1900, expected.tm_mon + 1, expected.tm_mday,
                     expected.tm_hour, expected.tm_min, expected.tm_sec, now.milliseconds);
        EXPECT_GE(now.milliseconds, 0);
        EXPECT_LT(now.milliseconds, 1000);
        return;
    }
    FAIL() << "the clock ticked over on every attempt";
}
