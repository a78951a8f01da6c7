/*
 * Checks the number helpers mostly at their edges: crossed bounds, NaN, infinities, values outside
 * int, and argument lists of the wrong length.
 */
#include "core/base/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(Numbers, ClampAndRanges) {
    EXPECT_EQ(Clamp(5, 0, 10), 5);
    EXPECT_EQ(Clamp(-5, 0, 10), 0);
    EXPECT_EQ(Clamp(15, 0, 10), 10);
    // Low wins when the bounds are crossed and v is below low.
    EXPECT_EQ(Clamp(3, 10, 0), 10);
    // With the same crossed bounds, 20 is not below low but is above high, so high is the answer.
    EXPECT_EQ(Clamp(20, 10, 0), 0);
    EXPECT_EQ(ClampPositive(-1), 0);
    EXPECT_EQ(ClampPositive(0), 0);
    EXPECT_EQ(ClampPositive(INT_MAX), INT_MAX);
    EXPECT_EQ(InRangeOr(5, 5, 9, -1), 5);
    EXPECT_EQ(InRangeOr(9, 5, 9, -1), 9);
    EXPECT_EQ(InRangeOr(10, 5, 9, -1), -1);
    EXPECT_EQ(InRangeOr(4, 5, 9, -1), -1);
    EXPECT_EQ(InRangeOrF(0.5f, 0.0f, 1.0f, 2.0f), 0.5f);
    EXPECT_EQ(InRangeOrF(1.5f, 0.0f, 1.0f, 2.0f), 2.0f);
    // NaN compares false with both bounds, so it must end in the fallback.
    EXPECT_EQ(InRangeOrF(NAN, 0.0f, 1.0f, 2.0f), 2.0f);
}

TEST(Numbers, TruncationAndSaturationStayInsideTheIntRange) {
    struct CASE {
        float value;
        int truncated;
    };
    // A plain cast of NaN or of a float outside int's range is undefined in C++, so these results
    // have to be chosen: the nearest limit, and 0 for NaN.
    const CASE cases[] = {{2.9f, 2}, {-2.9f, -2},         {1e10f, INT_MAX},    {-1e10f, INT_MIN},
                          {NAN, 0},  {INFINITY, INT_MAX}, {-INFINITY, INT_MIN}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TruncateToInt(c.value), c.truncated);
    }
    EXPECT_EQ(SaturateToInt(int64_t(INT_MAX) + 5), INT_MAX);
    EXPECT_EQ(SaturateToInt(int64_t(INT_MIN) - 5), INT_MIN);
    EXPECT_EQ(SaturateToInt(-7), -7);
}

TEST(Numbers, SingleBitIndex) {
    struct CASE {
        uint32_t value;
        int index;
    };
    // The index is given only when exactly one bit is set. Both 0 and 3 answer 0, the same as the
    // value 1, so a caller cannot tell them apart by the result.
    const CASE cases[] = {{0x80000000u, 31}, {3, 0}, {1, 0},          {2, 1},
                          {0x400, 10},       {0, 0}, {0xFFFFFFFFu, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GetSingleBitIndex(c.value), c.index);
    }
}

TEST(Numbers, FlatIndexIsRowMajor) {
    EXPECT_EQ(GetFlatIndex(1, 7), 7);
    // After n come n - 1 sizes, the outermost being left out, then n coordinates: 3 * 10 + 4 = 34,
    // and below (1 * 4 + 2) * 5 + 3 = 33.
    EXPECT_EQ(GetFlatIndex(2, 10, 3, 4), 34);
    EXPECT_EQ(GetFlatIndex(3, 4, 5, 1, 2, 3), 33);
    // Eight dimensions of size 2: the coordinates are the bits of the index.
    EXPECT_EQ(GetFlatIndex(8, 2, 2, 2, 2, 2, 2, 2, 1, 0, 1, 1, 0, 0, 1, 1), 0b10110011);
}

TEST(Numbers, FlatIndexRejectsOtherDimensionCounts) {
    EXPECT_EQ(GetFlatIndex(0), -1);
    EXPECT_EQ(GetFlatIndex(-1, 3), -1);
    EXPECT_EQ(GetFlatIndex(9, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0), -1);
    // A list that does not match n is not read past its end.
    EXPECT_EQ(GetFlatIndex(3, 4, 5, 1), -1);
    EXPECT_EQ(GetFlatIndex(1), -1);
}

TEST(Numbers, PowerOfTwoSize) {
    struct CASE {
        int a, b, maximum, size;
    };
    // 300 by 100 rounds up to 512, and a maximum of 256 caps it. Under a maximum that is no power
    // of two the result can be smaller: 100 by 300 within 500 gives 128.
    const CASE cases[] = {
        {300, 100, 2048, 512}, {300, 100, 256, 256}, {3000, 10, 2048, 2048}, {256, 3, 2048, 256},
        {0, 0, 2048, 1},       {1, 1, 2048, 1},      {300, 0, 500, 1},       {300, 0, 300, 1},
        {100, 300, 500, 128},  {5, 2, 4, 4},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.maximum);
        EXPECT_EQ(GetPowerOfTwoSize(c.a, c.b, c.maximum), c.size);
    }
}
