#include "app/PDlgSplash.h"

#include <gtest/gtest.h>

TEST(PDlgSplash, BarFillsOverTwoSeconds) {
    const uint32_t cases[][2] = {{0, 0},     {24, 0},    {25, 1},    {1000, 40},
                                 {1999, 79}, {2000, 80}, {2001, 80}, {60000, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(PDlgSplash::GetBarWidth(c[0]), int(c[1]));
    }
}
