/*
 * Checks the arithmetic that places the game screen, its items and their cells in the layout view.
 * GetLayoutRect fits the screen into the view, and LayoutToView and ViewToLayout convert through
 * that rectangle. Cells work in two stages: GetGridCells or GetStripCells computes a description,
 * then a ForEach function visits those of its cells that touch a given area. The cases lean on
 * rounding, zero sizes and the ends of the int range.
 */
#include "editors/project/LayoutGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/project/PGuiLayout.h"

namespace {

// Whole rectangles are compared as text such as "0,256 910x512", so a failure shows all four
// numbers at once.
std::string Text(const REC2& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
           std::to_string(r.h);
}

// In a strip of 400 with three cells of 128, 16 pixels are left over: kNear starts at 0, kFar at
// 16 and kSize in the middle at 8.
constexpr int kNear = 0, kCenter = 1, kFar = 2, kSize = 3;

} // namespace

TEST(LayoutGeometry, TheGameScreenIsTheLargestCentredRectangleOfItsProportions) {
    struct CASE {
        int viewW, viewH, gameW, gameH;
        // For 910 x 1024 the width limits: 910 * 1024 / 1820 = 512, and (1024 - 512) / 2 = 256
        // above. For 1000 x 500 the height limits: 500 * 1820 / 1024 is cut to 888, leaving 56 at
        // the left. A negative view side counts as 0, and a game without size takes the whole
        // view.
        const char* expected;
    } cases[] = {
        {910, 1024, 1820, 1024, "0,256 910x512"}, {1000, 500, 1820, 1024, "56,0 888x500"},
        {910, 512, 1820, 1024, "0,0 910x512"},    {0, 0, 1820, 1024, "0,0 0x0"},
        {-5, 300, 1820, 1024, "0,150 0x0"},       {400, 400, 0, 0, "0,0 400x400"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewW) + "x" + std::to_string(c.viewH));
        EXPECT_EQ(Text(GetLayoutRect(c.viewW, c.viewH, c.gameW, c.gameH)), c.expected);
    }
}

TEST(LayoutGeometry, GamePixelsToViewAndBackAnywhereInTheIntRange) {
    const REC2 screen{0, 256, 910, 512};
    // The screen is shown at half size, so 1688 becomes 844 and 128 becomes 64; the top only gains
    // the offset of 256.
    EXPECT_EQ(Text(LayoutToView(REC2{1688, 0, 128, 128}, screen, 1820, 1024)), "844,256 64x64");
    const VEC2 back = ViewToLayout(VEC2{844, 256}, screen, 1820, 1024);
    EXPECT_EQ(back.x, 1688);
    EXPECT_EQ(back.y, 0);
    // Items far out saturate rather than overflow.
    const REC2 far = LayoutToView(REC2{2147483647, -2147483647 - 1, 2147483647, 2147483647},
                                  REC2{100, 100, 4000, 4000}, 1, 1);
    EXPECT_EQ(far.x, 2147483647);
    // The scaled value is clamped to the int range before the offset of 100 is added, which is why
    // the result is not the minimum itself.
    EXPECT_EQ(far.y, -2147483647 - 1 + 100);
    EXPECT_EQ(far.w, 2147483647);
}

TEST(LayoutGeometry, SpaceStepsTheSizeAndDragsSnapTowardZero) {
    // Sizes go up to the next multiple of 16, as 128 to 144 and 250 to 256; 256 wraps round to
    // 128, and anything smaller than 128 starts there.
    const int sizes[][2] = {{100, 128}, {250, 256}, {256, 128}, {128, 144}, {240, 256}, {-4, 128}};
    for (const auto& size : sizes)
        EXPECT_EQ(PGuiLayout::GetNextItemSize(size[0]), size[1]) << size[0];
    // Values are cut to a multiple of 8, so -13 gives -8 rather than -16; a value beyond int gives
    // the int maximum.
    const int64_t snaps[][2] = {{-13, -8}, {13, 8}, {16, 16},
                                {-7, 0},   {0, 0},  {int64_t(1) << 40, 2147483647}};
    for (const auto& snap : snaps)
        EXPECT_EQ(SnapLayoutValue(snap[0]), snap[1]) << snap[0];
}

TEST(LayoutGeometry, GridsLeaveTheLastCellOfNearAndFarEmpty) {
    struct CASE {
        REC2 rect;
        int side;
        int dynamic;
        // A 256 x 128 rectangle holds 4 x 2 cells of 64, of which kNear and kFar draw 7. A grid of
        // one cell still draws it, and an unknown dynamic value draws none.
        int64_t drawn;
        const char* first;
        // The last cell visited: kNear fills from the top row down and ends at 128,64, while kFar
        // starts with the bottom row and ends at 128,0.
        const char* last;
    } cases[] = {
        {{0, 0, 256, 128}, 64, kNear, 7, "0,0 64x64", "128,64 64x64"},
        {{0, 0, 256, 128}, 64, kSize, 8, "0,0 64x64", "192,64 64x64"},
        {{0, 0, 300, 150}, 64, kCenter, 8, "22,11 64x64", "214,75 64x64"},
        {{0, 0, 256, 128}, 64, kFar, 7, "0,64 64x64", "128,0 64x64"},
        {{0, 0, 64, 64}, 64, kNear, 1, "0,0 64x64", "0,0 64x64"},
        {{0, 0, 256, 128}, 64, 7, 0, "", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(Text(c.rect) + " dynamic " + std::to_string(c.dynamic));
        const CELL_GRID grid = GetGridCells(c.rect, c.side, c.dynamic);
        EXPECT_EQ(grid.GetDrawnCount(), c.drawn);
        std::vector<std::string> cells;
        EXPECT_EQ(ForEachGridCell(c.rect, grid, c.rect,
                                  [&](const REC2& cell) { cells.push_back(Text(cell)); }),
                  c.drawn);
        EXPECT_EQ(cells.empty() ? "" : cells.front(), c.first);
        EXPECT_EQ(cells.empty() ? "" : cells.back(), c.last);
    }
}

TEST(LayoutGeometry, StripsOfSquareCellsAlongTheLongerSide) {
    struct CASE {
        REC2 rect;
        bool players;
        int dynamic;
        int64_t count;
        // An offset along the strip, not a view position: the rectangle at y 20 with start 25 has
        // its first cell at y 45. Player strips are centred even with kNear. A length of 383 is
        // one pixel short of three cells, yet it counts three and starts at 0.
        int64_t start;
        const char* first;
    } cases[] = {
        {{0, 0, 400, 128}, false, kSize, 3, 8, "8,0 128x128"},
        {{0, 0, 383, 128}, false, kSize, 3, 0, "0,0 128x128"},
        {{0, 0, 400, 128}, false, kFar, 3, 16, "16,0 128x128"},
        {{0, 0, 400, 128}, false, kNear, 3, 0, "0,0 128x128"},
        {{0, 0, 128, 512}, true, kNear, 4, 0, "0,0 128x128"},
        {{10, 20, 100, 250}, true, kNear, 2, 25, "10,45 100x100"},
        {{0, 0, 0, 128}, false, kSize, 0, 0, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(Text(c.rect));
        const CELL_STRIP strip = GetStripCells(c.rect, c.players, c.dynamic);
        EXPECT_EQ(strip.count, c.count);
        EXPECT_EQ(strip.start, c.start);
        std::string first;
        ForEachStripCell(c.rect, strip, c.rect, [&](int64_t index, const REC2& cell) {
            if (index == 0) first = Text(cell);
        });
        EXPECT_EQ(first, c.first);
    }
    const CELL_STRIP players = GetStripCells(REC2{0, 0, 128, 512}, true, kNear);
    EXPECT_TRUE(players.down);
    EXPECT_EQ(Text(GetStripCell(REC2{0, 0, 128, 512}, players, 3)), "0,384 128x128");
}

TEST(LayoutGeometry, LongBarsVisitOnlyTheCellsOfTheArea) {
    const REC2 area{0, 0, 1000, 600};
    const REC2 bar{0, 440, 4000000, 64};
    const CELL_GRID grid = GetGridCells(bar, 1, kNear);
    EXPECT_EQ(grid.GetDrawnCount(), int64_t(4000000) * 64 - 1);
    // The bar lies wholly within the area's height, so 64 rows of 1000 columns are visited out of
    // nearly 256 million cells.
    EXPECT_EQ(ForEachGridCell(bar, grid, area, [](const REC2&) {}), 1000 * 64);
    const REC2 column{100, 0, 2, 3000000};
    const CELL_STRIP players = GetStripCells(column, true, kNear);
    EXPECT_EQ(players.count, 1500000);
    // Cells are 2 pixels high, so the area's 600 rows hold 300 of them.
    EXPECT_EQ(ForEachStripCell(column, players, area, [](int64_t, const REC2&) {}), 300);
    const REC2 huge{-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647};
    const CELL_GRID wide = GetGridCells(huge, 1, kFar);
    // The product needs 64 bits. The rectangle ends just left of and above 0, so none of its cells
    // reaches the area.
    EXPECT_EQ(wide.cols * wide.rows, int64_t(2147483647) * 2147483647);
    EXPECT_EQ(ForEachGridCell(huge, wide, area, [](const REC2&) {}), 0);
}
