/*
 * Checks that GetTime does not run backwards, and that the number, month-length and duration
 * helpers give the expected results at their edges.
 */
#include "core/time/Clock.h"
#include "common/StringText.h"

#include <gtest/gtest.h>

#include <string>

namespace {} // namespace

TEST(Clock, TimeRunsForward) {
    float first = GetTime();
    float second = GetTime();
    EXPECT_GE(first, 0.0f);
    EXPECT_GE(second, first);
}

TEST(Clock, FixedWidthNumbers) {
    struct CASE {
        int n;
        const char* two;
        const char* three;
    };
    // Digits beyond the width are cut from the left: 98765 gives 65 and 765, and 1000 gives 00 and
    // 000. A negative number gives zeros.
    const CASE cases[] = {
        {-5, "00", "000"},  {0, "00", "000"},   {7, "07", "007"},    {42, "42", "042"},
        {123, "23", "123"}, {999, "99", "999"}, {1000, "00", "000"}, {98765, "65", "765"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(Text(FormatNumber2(c.n)), c.two);
        EXPECT_EQ(Text(FormatNumber3(c.n)), c.three);
    }
}

TEST(Clock, DaysInMonth) {
    struct CASE {
        int year, month, days;
    };
    // 1900 and 2000 pin the century rule: of the two, only 2000 divides by 400 and is a leap year.
    // Months outside 1 to 12 have 0 days.
    const CASE cases[] = {
        {2023, 1, 31}, {2023, 2, 28}, {2024, 2, 29}, {1900, 2, 28},  {2000, 2, 29},
        {2024, 4, 30}, {2024, 6, 30}, {2024, 9, 30}, {2024, 11, 30}, {2024, 12, 31},
        {2024, 0, 0},  {2024, 13, 0}, {2024, -1, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        EXPECT_EQ(GetDaysInMonth(c.year, c.month), c.days);
    }
}

TEST(Clock, DurationShowsMinutesSecondsAndMilliseconds) {
    // 65432 ms is 1 minute, 5 seconds and 432 ms.
    EXPECT_EQ(Text(FormatDuration(65432)), "01:05.432");
    // Hours are not shown: 1 h 1 min 1 s.
    EXPECT_EQ(Text(FormatDuration(3661000)), "01:01.000");
    EXPECT_EQ(Text(FormatDuration(0)), "00:00.000");
    EXPECT_EQ(Text(FormatDuration(-20)), "00:00.000");
}
