/*
 * Checks rectangle arithmetic, above all where a size would turn negative: it stops at zero, and
 * the tests pin where the position ends up. Rect builds inputs through Set, which clamps, while
 * Raw writes the fields directly, so that Set itself can be checked against it. Most tests run a
 * table of cases, and PrintTo makes a failed comparison readable.
 */
#include "core/base/REC2.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "core/containers/SArray.h"

namespace {

REC2 Rect(int x, int y, int w, int h) {
    return REC2().Set(x, y, w, h);
}

// Raw fields, bypassing Set's clamping.
REC2 Raw(int x, int y, int w, int h) {
    REC2 r;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    return r;
}

} // namespace

// Shows a rectangle as (x, y, w, h) in failure messages.
void PrintTo(const REC2& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

TEST(REC2, StartsEmptyAtTheOrigin) {
    REC2 r;
    EXPECT_EQ(r, Raw(0, 0, 0, 0));
    SArray<REC2> rects;
    rects.SetSize(3, /*keep=*/false);
    EXPECT_EQ(rects[2], Raw(0, 0, 0, 0));
}

TEST(REC2, SetKeepsThePositionAndClampsTheSize) {
    REC2 r;
    EXPECT_EQ(&r.Set(5, 6, -1, 7), &r);
    EXPECT_EQ(r, Raw(5, 6, 0, 7));
    EXPECT_EQ(Rect(-3, -4, 2, -9), Raw(-3, -4, 2, 0));
}

TEST(REC2, SetRightNeverMakesANegativeWidth) {
    REC2 r = Rect(10, 0, 20, 5);
    // A right edge left of x pulls x along: x becomes 5 and the width 0, so the right edge is
    // still where it was asked to be.
    r.SetRight(5);
    EXPECT_EQ(r, Rect(5, 0, 0, 5));
    r = Rect(10, 0, 20, 5);
    r.SetRight(40);
    EXPECT_EQ(r, Rect(10, 0, 30, 5));
    r.SetRight(10);
    EXPECT_EQ(r, Rect(10, 0, 0, 5));
}

TEST(REC2, InflateGrowsAndShrinksEachAxis) {
    struct CASE {
        const char* name;
        REC2 start;
        int dx, dy;
        REC2 expected;
    };
    // Each axis grows by twice its amount, as both edges move. When shrinking, the near edge stops
    // at the old far edge: for a width of 4 and -100, x ends at 4, while -3 stops at 13 because
    // the far edge was 14. INT_MIN checks that negating or doubling the amount does not overflow.
    const CASE cases[] = {
        {"grow", Rect(0, 0, 10, 10), 2, 2, Rect(-2, -2, 14, 14)},
        {"collapse", Rect(10, 10, 4, 20), -3, -3, Rect(13, 13, 0, 14)},
        {"shrink exactly to nothing", Rect(0, 0, 6, 6), -3, -3, Rect(3, 3, 0, 0)},
        {"far past nothing", Rect(0, 0, 4, 4), -100, 0, Rect(4, 0, 0, 4)},
        {"one axis", Rect(1, 1, 5, 5), 0, 2, Rect(1, -1, 5, 9)},
        {"most negative", Rect(0, 0, 8, 8), INT_MIN, 0, Rect(8, 0, 0, 8)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        REC2 r = c.start;
        r.Inflate(c.dx, c.dy);
        EXPECT_EQ(r, c.expected);
        // With equal amounts, the one-argument form must give the same result.
        if (c.dx == c.dy) {
            REC2 same = c.start;
            same.Inflate(c.dx);
            EXPECT_EQ(same, c.expected);
        }
    }
}

TEST(REC2, DeflateIsInflateTheOtherWay) {
    REC2 r = Rect(0, 0, 10, 10);
    r.Deflate(1, 0);
    EXPECT_EQ(r, Rect(1, 0, 8, 10));
    r.Deflate(-2, -1);
    EXPECT_EQ(r, Rect(-1, -1, 12, 12));
}

TEST(REC2, InflateSidesMovesEachEdgeOnTheSizeLeftBeforeIt) {
    struct CASE {
        const char* name;
        REC2 start;
        int left, top, right, bottom;
        REC2 expected;
    };
    // The order is left before right and top before bottom, each clamped by itself. In the first
    // case left takes the width from 10 to 0 with x at 10, then right adds 5. Adding up both
    // changes first would give 10 - 20 + 5, clamped to 0.
    const CASE cases[] = {
        {"left clamps, then right grows", Rect(0, 0, 10, 10), -20, 0, 5, 0, Rect(10, 0, 5, 10)},
        {"outward", Rect(5, 5, 10, 10), 1, 2, 3, 4, Rect(4, 3, 14, 16)},
        {"inward", Rect(5, 5, 10, 10), -1, -2, -3, -4, Rect(6, 7, 6, 4)},
        {"right clamps after left", Rect(0, 0, 10, 10), -6, 0, -6, 0, Rect(6, 0, 0, 10)},
        {"bottom clamps after top", Rect(0, 0, 10, 10), 0, -4, 0, -9, Rect(0, 4, 10, 0)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        REC2 r = c.start;
        r.InflateSides(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(REC2, FitAspectCentresTheLargestBox) {
    struct CASE {
        const char* name;
        REC2 start;
        int width, height;
        bool fill;
        REC2 expected;
        int result;
    };
    // In 100 by 50, 1920 by 1080 becomes 50 * 1920 / 1080 = 88 wide, leaving 12, so x is 6. An odd
    // remainder rounds up: 50 - 9 = 41 puts y at 21. Without fill a box that fits keeps its size.
    // The answer is the resulting x or y, not the band's width, so the last two cases include the
    // starting position.
    const CASE cases[] = {
        {"pillarbox", Rect(0, 0, 100, 50), 1920, 1080, false, Rect(6, 0, 88, 50), 6},
        {"small box keeps its size", Rect(0, 0, 100, 50), 16, 9, false, Rect(42, 21, 16, 9), 21},
        {"small box filled", Rect(0, 0, 100, 50), 16, 9, true, Rect(6, 0, 88, 50), 6},
        {"letterbox", Rect(0, 0, 100, 100), 200, 100, false, Rect(0, 25, 100, 50), 25},
        {"tall box in wide space", Rect(0, 0, 100, 50), 50, 100, true, Rect(38, 0, 25, 50), 38},
        {"small tall box keeps its size", Rect(0, 0, 100, 200), 9, 16, false, Rect(46, 92, 9, 16),
         46},
        {"zero height is square", Rect(0, 0, 100, 50), 30, 0, true, Rect(25, 0, 50, 50), 25},
        {"keeps the position", Rect(10, 20, 100, 50), 1920, 1080, false, Rect(16, 20, 88, 50), 16},
        {"band on the own position", Rect(10, 20, 100, 50), 16, 9, false, Rect(52, 41, 16, 9), 41},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        REC2 r = c.start;
        EXPECT_EQ(r.FitAspect(c.width, c.height, c.fill), c.result);
        EXPECT_EQ(r, c.expected);
    }
}

TEST(REC2, ArraysCompareRectanglesByValue) {
    SArray<REC2> rects;
    rects.Add(Rect(3, 0, 1, 1));
    rects.Add(Rect(1, 5, 1, 1));
    rects.Add(Rect(1, 2, 1, 1));
    rects.SortAll();
    // Equal x falls back to y, so (1, 2) comes before (1, 5). Find also compares the size, as the
    // last line shows.
    EXPECT_EQ(rects[0], Rect(1, 2, 1, 1));
    EXPECT_EQ(rects.Find(Rect(3, 0, 1, 1)), 2);
    EXPECT_EQ(rects.Find(Rect(3, 0, 1, 2)), -1);
}

TEST(REC2Test, CutLeftKeepsTheRightEdge) {
    // The right edge stays at 10 + 30 = 40. Cutting 45 stops there with no width, and -3 widens to
    // the left.
    struct CASE {
        int n;
        REC2 expected;
    } cases[] = {
        {2, Rect(12, 20, 28, 5)},
        {30, Rect(40, 20, 0, 5)},
        {45, Rect(40, 20, 0, 5)},
        {-3, Rect(7, 20, 33, 5)},
        {0, Rect(10, 20, 30, 5)},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.n);
        REC2 rect = Rect(10, 20, 30, 5);
        rect.CutLeft(c.n);
        EXPECT_EQ(rect, c.expected);
    }
}
