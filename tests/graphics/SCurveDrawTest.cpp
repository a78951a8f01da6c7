/*
 * Draws curves into an offscreen picture and checks both results of Draw: the line itself and the
 * table of rows it fills. The table has one entry for each pixel column from 0 to the width,
 * holding the row counted down from the top of the rectangle, so y = 1 is row 0 and y = 0 is row
 * 60. Columns the curve does not reach hold kUnset, and a guard value behind the last entry
 * reveals writes past the end.
 */
#include "graphics/SCurve.h"

#include <gtest/gtest.h>

#include <vector>

#include "GpuColors.h"
#include "Pictures.h"
#include "graphics/SGpu.h"

namespace {

// What Draw leaves in a column that has no part of the curve.
constexpr int kUnset = -1;
// A guard entry after the table that Draw must not touch.
constexpr int kGuard = 12345;

// Compute runs last because it derives the control points from the points added before it.
SCurve MakeCurve(std::initializer_list<VEC2F> points) {
    SCurve curve;
    for (VEC2F point : points)
        curve.points.Add(point);
    curve.Compute();
    return curve;
}

// The curves go in (10, 10, 100, 60) of a 120 x 80 picture.
class SCurveDrawTest : public OffscreenFrame<120, 80> {
protected:
    void SetUp() override {
        OffscreenFrame::SetUp();
        // A width of 100 gives 101 columns, 0 to 100, and the guard sits at index 101. Filling the
        // whole table with the guard also shows whether Draw has written at all.
        m_table.assign(kRect.w + 2, kGuard);
    }

    const REC2 kRect{10, 10, 100, 60};
    std::vector<int> m_table;
};

TEST_F(SCurveDrawTest, TwoPointsDrawAStraightLineAndFillEveryColumn) {
    SCurve line = MakeCurve({{0, 0}, {1, 1}});
    line.Draw(&m_gpu, kBlack, kRect, m_table.data());
    auto image = ReadAll(m_gpu);
    SavePicture(*image, "curve-line");
    // Rows fall from the bottom to the top; a column may take the row of the point
    // after it, whose x truncates to it in single precision.
    for (int column = 0; column <= 100; column++) {
        SCOPED_TRACE(column);
        // Column 50 stands for x = 0.5 and y = 0.5, so it expects row 60 - 30 = 30, give or take
        // 2.
        EXPECT_NEAR(m_table[size_t(column)], 60 - 0.6 * column, 2);
        if (column > 0) {
            EXPECT_LE(m_table[size_t(column)], m_table[size_t(column - 1)]);
        }
    }
    EXPECT_EQ(m_table[0], 60);
    EXPECT_EQ(m_table[100], 0);
    EXPECT_EQ(m_table[101], kGuard);
    // Bottom left, middle and top right of the rectangle must be more than half covered, while the
    // top left corner stays empty.
    EXPECT_GT(PixelAt(*image, 10, 70) >> 24, 128u);
    EXPECT_GT(PixelAt(*image, 60, 40) >> 24, 128u);
    EXPECT_GT(PixelAt(*image, 110, 10) >> 24, 128u);
    EXPECT_EQ(PixelAt(*image, 10, 10) >> 24, 0u);
}

TEST_F(SCurveDrawTest, SkippedColumnsRepeatTheOneBeforeAndThoseLeftOfTheCurveStayUnset) {
    // The curve begins at x = 0.5, which is column 50, peaks at column 75 and ends at column 100.
    SCurve bump = MakeCurve({{0.5f, 0}, {0.75f, 1}, {1, 0}});
    bump.Draw(&m_gpu, kBlack, kRect, m_table.data());
    SavePicture(*ReadAll(m_gpu), "curve-bump");
    for (int column = 0; column < 50; column++)
        EXPECT_EQ(m_table[size_t(column)], kUnset) << column;
    EXPECT_EQ(m_table[50], 60);
    EXPECT_EQ(m_table[75], 0);
    EXPECT_EQ(m_table[100], 60);
    // Columns that no drawn point falls into must still take a value, or a reader of the table
    // would find gaps within the curve.
    for (int column = 51; column <= 100; column++)
        EXPECT_NE(m_table[size_t(column)], kUnset) << column;
}

TEST_F(SCurveDrawTest, ThreePointsPassThroughTheirPoints) {
    SCurve arch = MakeCurve({{0, 0}, {0.5f, 1}, {1, 0}});
    arch.Draw(&m_gpu, 0x0000FF, kRect, m_table.data());
    auto image = ReadAll(m_gpu);
    SavePicture(*image, "curve-arch");
    EXPECT_EQ(m_table[0], 60);
    EXPECT_EQ(m_table[50], 0);
    EXPECT_EQ(m_table[100], 60);
    // At a quarter of the width the arch already stands above half height, whereas straight lines
    // would give exactly row 30.
    EXPECT_LT(m_table[25], 30);
    EXPECT_GT(PixelAt(*image, 60, 10) >> 24, 128u);
    // The rectangle begins at row 10, so neither the curve nor the thickness of its line may reach
    // more than two pixels above it.
    EXPECT_EQ(CountCovered(*image, 0, 0, 120, 8), 0);
}

TEST_F(SCurveDrawTest, NarrowRectanglesDrawNothing) {
    SCurve line = MakeCurve({{0, 0}, {1, 1}});
    // A width of 0 still has its single column 0, which is set to kUnset; a negative width has no
    // column and leaves the table alone.
    const REC2 rects[] = {{10, 10, 0, 60}, {10, 10, -5, 60}};
    for (const REC2& rect : rects) {
        SCOPED_TRACE(rect.w);
        m_table.assign(3, kGuard);
        line.Draw(&m_gpu, kBlack, rect, m_table.data());
        EXPECT_EQ(m_table[0], rect.w == 0 ? kUnset : kGuard);
        EXPECT_EQ(m_table[1], kGuard);
    }
    // A null table must be accepted too.
    line.Draw(&m_gpu, kBlack, {10, 10, 0, 60}, nullptr);
    EXPECT_EQ(CountCovered(*ReadAll(m_gpu), 0, 0, 120, 80), 0);
}

TEST_F(SCurveDrawTest, NothingHappensWithoutAContextAndNothingIsDrawnWithOnePoint) {
    SCurve line = MakeCurve({{0, 0}, {1, 1}});
    // Without a context Draw returns before it touches the table.
    line.Draw(nullptr, kBlack, kRect, m_table.data());
    EXPECT_EQ(m_table[0], kGuard);
    // A single point gives no segment: the table is cleared to kUnset over its full width, but
    // nothing is drawn.
    SCurve point = MakeCurve({{0.5f, 0.5f}});
    point.Draw(&m_gpu, kBlack, kRect, m_table.data());
    EXPECT_EQ(m_table[0], kUnset);
    EXPECT_EQ(m_table[100], kUnset);
    EXPECT_EQ(m_table[101], kGuard);
    EXPECT_EQ(CountCovered(*ReadAll(m_gpu), 0, 0, 120, 80), 0);
}

TEST_F(SCurveDrawTest, TwoPointsOutsideTheSquareFillOnlyTheTable) {
    // The line is y = (x + 1) / 3. At x = 0 that is 1/3 and row 60 - 20 = 40, at x = 1 it is 2/3
    // and row 20. The parts left and right of the square must not be written outside the table.
    SCurve wide = MakeCurve({{-1, 0}, {2, 1}});
    wide.Draw(&m_gpu, kBlack, kRect, m_table.data());
    EXPECT_EQ(m_table[101], kGuard);
    EXPECT_NEAR(m_table[0], 40, 1);
    EXPECT_NEAR(m_table[100], 20, 1);
}

} // namespace
