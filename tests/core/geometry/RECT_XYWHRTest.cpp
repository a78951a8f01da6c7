/*
 * Calls the rectangle orderings directly and through a sort, to check that each puts the larger
 * key first and answers false on a tie. An ordering takes two pointers and says whether the first
 * belongs before the second. The rectangles come from one helper that sets only width and height,
 * so a test states the key and nothing else.
 */
#include "core/geometry/RECT_XYWHR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {
RECT_XYWHR Sized(int w, int h) {
    RECT_XYWHR r;
    r.w = w;
    r.h = h;
    return r;
}
} // namespace

TEST(RECT_XYWHR, OrderingsCompareTheirKeysStrictly) {
    const RECT_XYWHR a = Sized(4, 6), b = Sized(3, 8);
    struct CASE {
        const char* name;
        RectOrder order;
        bool aFirst, bFirst;
    };
    const CASE cases[] = {
        {"area 24 and 24", RectGreaterArea, false, false},
        {"perimeter 20 and 22", RectGreaterPerimeter, false, true},
        {"side 6 and 8", RectGreaterSide, false, true},
        {"width 4 and 3", RectGreaterWidth, true, false},
        {"height 6 and 8", RectGreaterHeight, false, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.order(&a, &b), c.aFirst);
        EXPECT_EQ(c.order(&b, &a), c.bFirst);
        // std::stable_sort needs a strict ordering, so a rectangle must not come before itself; an
        // ordering built on >= would fail here.
        EXPECT_FALSE(c.order(&a, &a));
    }
}

TEST(RECT_XYWHR, PackOrdersStandInTheirFixedOrder) {
    EXPECT_EQ(RectPackOrders[0], &RectGreaterArea);
    EXPECT_EQ(RectPackOrders[1], &RectGreaterPerimeter);
    EXPECT_EQ(RectPackOrders[2], &RectGreaterSide);
    EXPECT_EQ(RectPackOrders[3], &RectGreaterWidth);
    EXPECT_EQ(RectPackOrders[4], &RectGreaterHeight);
}

TEST(RECT_XYWHR, SortingPutsTheLargestFirst) {
    // The areas are 4, 10, 25 and 3, which sorts the indices as 2, 1, 0, 3.
    std::vector<RECT_XYWHR> rects = {Sized(2, 2), Sized(10, 1), Sized(5, 5), Sized(1, 3)};
    std::vector<const RECT_XYWHR*> sorted;
    for (const RECT_XYWHR& r : rects)
        sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), RectGreaterArea);
    EXPECT_EQ(sorted[0], &rects[2]);
    EXPECT_EQ(sorted[1], &rects[1]);
    EXPECT_EQ(sorted[3], &rects[3]);
}

TEST(RECT_XYWHR, LargeAreasDoNotWrapRound) {
    // 50000 × 50000 is 2,500,000,000, above the 2,147,483,647 that a 32-bit int holds. A product
    // wrapped to a negative number would rank big below small's 100.
    const RECT_XYWHR big = Sized(50000, 50000), small = Sized(10, 10);
    EXPECT_TRUE(RectGreaterArea(&big, &small));
    EXPECT_FALSE(RectGreaterArea(&small, &big));
}
