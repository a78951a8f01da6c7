/*
 * Checks the two sides of STimer: a duration split into days down to milliseconds, and a calendar
 * date with its weekday, both written out through letter patterns. FormatDuration replaces the
 * letters inside the text it is given, while FormatDate returns its result and takes month and
 * weekday names from the locale in TextState. That locale is shared state, so the STimerDate
 * fixture saves it and puts it back, and tests that expect names set it first.
 */
#include "core/time/STimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "common/ScopedEnvironment.h"
#include "common/StringText.h"
#include "core/text/STextState.h"
#include "core/time/Clock.h"

namespace {

std::string FormatDurationText(const STimer& timer, const char* pattern) {
    // FormatDuration works in place, so the pattern goes into a local SString and the result is
    // read back from it.
    SString text(pattern);
    timer.FormatDuration(&text);
    return Text(text);
}

// 10 December 2024, 19:59:47.123, a Tuesday.
class STimerDate : public testing::Test {
protected:
    void SetUp() override {
        m_timer.year = 2024;
        m_timer.month = 12;
        m_timer.day = 10;
        m_timer.hour = 19;
        m_timer.minute = 59;
        m_timer.second = 47;
        m_timer.milliseconds = 123;
        m_locale = TextState->currentLocale;
    }
    void TearDown() override { TextState->currentLocale = m_locale; }

    STimer m_timer;
    int m_locale = 0;
};

} // namespace

TEST(STimer, SplitsADurationIntoItsFields) {
    struct CASE {
        int milliseconds;
        int days, hours, minutes, seconds, rest;
    };
    // 90061001 is 86400000 + 3600000 + 60000 + 1000 + 1, one of each unit. The largest 32-bit int
    // comes to just under 25 days, and negative durations count as zero.
    const CASE cases[] = {
        {90061001, 1, 1, 1, 1, 1},         {999, 0, 0, 0, 0, 999},   {1000, 0, 0, 0, 1, 0},
        {59999, 0, 0, 0, 59, 999},         {3600000, 0, 1, 0, 0, 0}, {86399999, 0, 23, 59, 59, 999},
        {2147483647, 24, 20, 31, 23, 647}, {-1, 0, 0, 0, 0, 0},      {-90061001, 0, 0, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        STimer timer;
        timer.SetDuration(c.milliseconds);
        EXPECT_EQ(timer.durationDays, c.days);
        EXPECT_EQ(timer.durationHours, c.hours);
        EXPECT_EQ(timer.durationMinutes, c.minutes);
        EXPECT_EQ(timer.durationSeconds, c.seconds);
        EXPECT_EQ(timer.durationMilliseconds, c.rest);
    }
}

TEST(STimer, FormatsEveryDurationLetter) {
    STimer timer;
    timer.SetDuration(90061001);
    // A digit before a letter sets the width: 2h turns 1 into 01 and 3z turns 1 into 001, while a
    // bare D stays 1.
    EXPECT_EQ(FormatDurationText(timer, "D:2h:2m:2s.3z"), "1:01:01:01.001");
    // 3 h 4 min 5 s 678 ms.
    timer.SetDuration(11045678);
    // For 678 ms, x gives the tenths (6), y the hundredths (67) and z the milliseconds (678). The
    // digits are cut, not rounded.
    EXPECT_EQ(FormatDurationText(timer, "h|m|s|x|2y|y|z|3z"), "3|4|5|6|67|67|678|678");
    EXPECT_EQ(FormatDurationText(timer, "2h2m2s"), "030405");
    // Every occurrence is replaced, letters inside other text included.
    EXPECT_EQ(FormatDurationText(timer, "m m sums"), "4 4 5u45");
    // A null text must be accepted; there is no result to compare, so returning is the whole
    // check.
    timer.FormatDuration(nullptr);
}

TEST(STimer, NewTimerHoldsTheFirstDayOfYearZero) {
    STimer timer;
    EXPECT_EQ(timer.durationDays + timer.durationHours + timer.durationMinutes +
                  timer.durationSeconds + timer.durationMilliseconds,
              0);
    // The compact form is 00 01 01 00 00 00 000: two digits each for year, month, day, hour,
    // minute and second, then three for milliseconds. A new timer thus has month and day at 1, not
    // 0.
    EXPECT_EQ(Text(timer.FormatDate()), "000101000000000");
    // Year 0 lies before the weekday table: no weekday number and no name.
    EXPECT_EQ(Text(timer.FormatDate("W[$W]")), "-1[]");
}

TEST(STimer, WeekdaysOfKnownDates) {
    struct CASE {
        int year, month, day, weekday;
    };
    // Days that do not exist, such as 31 April or 29 February 2023, give -1. So does 1 January of
    // year 20, a real day outside the years covered.
    const CASE cases[] = {
        {2024, 2, 29, 4}, {2023, 2, 29, -1}, {2024, 13, 1, -1}, {2024, 0, 1, -1},
        {2012, 12, 1, 6}, {2024, 4, 31, -1}, {2024, 1, 0, -1},  {2024, 1, 32, -1},
        {2009, 1, 1, 4},  {1901, 1, 1, 2},   {2099, 12, 31, 4}, {20, 1, 1, -1},
    };
    STimer timer;
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(timer.GetWeekday(c.year, c.month, c.day), c.weekday);
    }
}

TEST(STimer, WeekdaysMatchTheCalendarFrom1901To2099) {
    using namespace std::chrono;
    STimer timer;
    for (int y = 1901; y <= 2099; y++) {
        for (int m = 1; m <= 12; m++) {
            // The bound comes from GetDaysInMonth, so this test depends on it: a month taken as
            // too short would leave days unchecked.
            for (int d = 1; d <= GetDaysInMonth(y, m); d++) {
                year_month_day date{year(y), month(unsigned(m)), std::chrono::day(unsigned(d))};
                // c_encoding counts from Sunday as 0, the same numbering as GetWeekday, so the two
                // can be compared directly.
                int expected = int(weekday(sys_days(date)).c_encoding());
                ASSERT_EQ(timer.GetWeekday(y, m, d), expected) << y << "-" << m << "-" << d;
            }
        }
    }
}

TEST_F(STimerDate, FormatsTheCompactDate) {
    EXPECT_EQ(Text(m_timer.FormatDate()), "241210195947123");
}

TEST_F(STimerDate, FormatsEveryDateLetter) {
    TextState->currentLocale = 1;
    struct CASE {
        const char* pattern;
        const char* expected;
    };
    // H is the twelve-hour clock and h the twenty-four-hour one, so 19 shows as 7 and as 19. 2Y
    // keeps the last two digits of the year. W is the weekday's number, and $W and $M are names.
    const CASE cases[] = {
        {"Y-M-D", "2024-12-10"}, {"2Y/2M/2D", "24/12/10"},
        {"W $W", "2 Tuesday"},   {"$W 2D $M Y", "Tuesday 10 December 2024"},
        {"H:2m a", "7:59 pm"},   {"2H:2m:2s A", "07:59:47 PM"},
        {"h:m:s", "19:59:47"},   {"x|2y|y|3z|z", "1|12|12|123|123"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Text(m_timer.FormatDate(c.pattern)), c.expected);
    }
}

TEST_F(STimerDate, NamesFollowTheInterfaceLanguage) {
    // No weekday is set along with the new month and day, so its name has to be worked out from
    // the date.
    m_timer.month = 8;
    m_timer.day = 15; // a Thursday
    TextState->currentLocale = 2;
    // Locale 2 gives French names, with the accented letter as the single byte FB, so this text is
    // not UTF-8.
    EXPECT_EQ(Text(m_timer.FormatDate("$W D $M Y")), "Jeudi 15 Ao\xFBt 2024");
    TextState->currentLocale = 1;
    EXPECT_EQ(Text(m_timer.FormatDate("$W D $M Y")), "Thursday 15 August 2024");
}

TEST_F(STimerDate, TwelveHourClock) {
    struct CASE {
        int hour;
        const char* expected;
    };
    // Hours 0 and 12 both show as 12, and the half of the day changes at noon: 0 is am, 12 is pm.
    const CASE cases[] = {{0, "12 am AM"},  {1, "1 am AM"},  {11, "11 am AM"},
                          {12, "12 pm PM"}, {13, "1 pm PM"}, {23, "11 pm PM"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.hour);
        m_timer.hour = c.hour;
        EXPECT_EQ(Text(m_timer.FormatDate("H a A")), c.expected);
    }
}

TEST_F(STimerDate, InvalidMonthHasNoName) {
    TextState->currentLocale = 1;
    m_timer.month = 13;
    // The brackets make the empty names visible; the weekday number of such a date is -1.
    EXPECT_EQ(Text(m_timer.FormatDate("[$M][$W]W")), "[][]-1");
}

TEST(STimer, SetsTheDateToTheLocalTimeNow) {
    // In POSIX notation JST-9 lies nine hours ahead of UTC, without daylight saving. It is set
    // before the timer or localtime_r converts a time, so a timer that showed UTC would fail.
    ScopedEnvironment zone("TZ", "JST-9");
    // The timer's clock, not time(), which reads a coarser one that can lag it
    // across a second's edge.
    auto seconds = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return now.tv_sec;
    };
    for (int attempt = 0; attempt < 3; attempt++) {
        // If the second is the same before and after SetDateToNow, the timer's own reading fell
        // within it, and before can serve as the expected time.
        time_t before = seconds();
        STimer timer;
        timer.SetDateToNow();
        if (seconds() != before) continue; // a second ticked over: try again
        tm expected{};
        ASSERT_NE(localtime_r(&before, &expected), nullptr);
        // tm counts years from 1900 and months from 0, while the timer holds calendar numbers.
        // Milliseconds are not compared, as before has whole seconds only.
        EXPECT_EQ(timer.year, expected.tm_year + 1900);
        EXPECT_EQ(timer.month, expected.tm_mon + 1);
        EXPECT_EQ(timer.day, expected.tm_mday);
        EXPECT_EQ(timer.hour, expected.tm_hour);
        EXPECT_EQ(timer.minute, expected.tm_min);
        EXPECT_EQ(timer.second, expected.tm_sec);
        return;
    }
    FAIL() << "the clock ticked over on every attempt";
}
