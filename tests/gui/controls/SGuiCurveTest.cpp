/*
 * Drives a curve editor with real mouse presses, drags and resizes, and checks its control points,
 * its notifications and its pixels. Curve builds a shown control, sets the mode and loads the
 * points; At01 turns unit-square positions into the pixels to press, and Points reads back what
 * the drag made of them. A press that is to add a point needs a Draw before it, while existing
 * points can be grabbed or removed without one. Tests that build several controls destroy the
 * window at the end of each round.
 */
#include "gui/controls/SGuiCurve.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/SSurface.h"
#include "gui/controls/ShownControl.h"

namespace {

// A plot of 200 x 100 inside the 5-pixel inset.
constexpr int kCurveWidth = 210, kCurveHeight = 110;
constexpr const char* kCurve = R"({"type":4411990})";

class SGuiCurveTest : public ShownControlTest {
protected:
    SGuiCurve* Curve(std::initializer_list<VEC2F> points, int mode = 0, int width = kCurveWidth,
                     int height = kCurveHeight) {
        SGuiCurve* curve = BuildShown<SGuiCurve>(kCurve, width, height);
        curve->SetMode(mode);
        SetPoints(curve, points);
        return curve;
    }
    // Writes the points straight into the curve's data, so no notification is sent and Compute has
    // to follow for the curve to match them. An empty list leaves a curve without points.
    static void SetPoints(SGuiCurve* curve, std::initializer_list<VEC2F> points) {
        curve->curve.points.RemoveAll();
        for (VEC2F point : points)
            curve->curve.points.Add(point);
        curve->curve.Compute();
    }
    // The control point of a position in the unit square, as the drag reads it.
    static VEC2 At01(float x, float y) {
        // The y axis is turned over, as pixel rows count downwards. The 0.5f rounds to the nearest
        // pixel: (0.5, 0.5) gives 5 + int(99.5 + 0.5) = 105 and 5 + int(49.5 + 0.5) = 55. The
        // factors 199 and 99 are the last column and row of the default plot, so the result holds
        // for that size alone.
        return {5 + int(x * 199 + 0.5f), 5 + int((1 - y) * 99 + 0.5f)};
    }
    // A copy, so a test can keep the points from before a later drag.
    static std::vector<VEC2F> Points(const SGuiCurve* curve) {
        std::vector<VEC2F> points;
        for (int i = 0; i < curve->curve.points.GetCount(); i++)
            points.push_back(curve->curve.points[i]);
        return points;
    }
    size_t Changes() const { return Told(SGuiCurve::kNotifyChanging).size(); }
    size_t Ends() const { return Told(SGuiCurve::kNotifyEditEnded).size(); }
};

TEST_F(SGuiCurveTest, TheGridCurveAndRingsAreDrawnInThePlot) {
    SGuiCurve* curve = Curve({{0, 0}, {0.5f, 0.75f}, {1, 1}});
    EXPECT_EQ(curve->plotWidth, 200);
    EXPECT_EQ(curve->plotHeight, 100);
    // One entry more than the plot has columns.
    EXPECT_EQ(curve->columnTableSize, 201);
    EXPECT_EQ(curve->backgroundColor, SGuiCurve::kBackground);
    Draw("curve");
    // The inset is background; the major middle lines are lighter than it.
    EXPECT_EQ(At(2, 50), SGuiCurve::kBackground);
    // Row 55 is the middle of the plot, 5 + 100 / 2, and carries a major line; row 17 carries a
    // minor one. Only the low colour byte is compared.
    const uint32_t major = At(60, 55), minor = At(60, 5 + 12);
    EXPECT_GT(major & 0xFF, SGuiCurve::kBackground & 0xFF);
    EXPECT_GT(major & 0xFF, minor & 0xFF);
    EXPECT_GT(minor & 0xFF, SGuiCurve::kBackground & 0xFF);
    // A ring about the point's place: the curve colour around a hole of the
    // background.
    const VEC2 middle{5 + 100, 5 + 25};
    EXPECT_EQ(At(middle.x, middle.y), SGuiCurve::kBackground);
    // The ring is centred on the corner between pixels, not on a pixel: offsets 3 and -4 mirror
    // each other about it, as do 1 and -2.
    EXPECT_EQ(At(middle.x + 3, middle.y + 1), SGuiCurve::kCurveColor);
    EXPECT_EQ(At(middle.x - 4, middle.y - 2), SGuiCurve::kCurveColor);
}

TEST_F(SGuiCurveTest, APressOnTheCurveAddsAPointThatFollowsTheMouse) {
    SGuiCurve* curve = Curve({{0, 0}, {1, 1}});
    Draw();
    Drag(At01(0.5f, 0.5f), {At01(0.6f, 0.45f), At01(0.3f, 0.7f)});
    const std::vector<VEC2F> points = Points(curve);
    ASSERT_EQ(points.size(), 3u);
    // A pixel is about 0.005 wide and 0.01 high in the unit square, which is why y gets the larger
    // tolerance.
    EXPECT_NEAR(points[1].x, 0.3f, 0.01f);
    EXPECT_NEAR(points[1].y, 0.7f, 0.02f);
    // Told while changing and once more at the end, then that it ended.
    EXPECT_GE(Changes(), 2u);
    EXPECT_EQ(Ends(), 1u);
    EXPECT_EQ(Told(SGuiCurve::kNotifyEditEnded).back().code, SGuiCurve::kNotifyEditEnded);
}

TEST_F(SGuiCurveTest, BetweenNearPointsAPressDragsTheRightOneWithinItsGaps) {
    SGuiCurve* curve = Curve({{0, 0}, {0.45f, 0.45f}, {0.6f, 0.6f}, {1, 1}});
    Draw();
    // 104 / 199 is about 0.523, less than 0.1 from both 0.45 and 0.6, so there is no room for a
    // new point. The left point is slightly nearer, yet the right one is taken.
    const int column = 5 + 104; // x 0.52 or so, on the curve
    // The table holds the curve's row for each plot column, counted from the top of the plot, so
    // the inset comes off the column and is added to the row.
    const VEC2 press{column, 5 + curve->columnTable[size_t(column - 5)]};
    // The mouse goes to 0.95, but the end at 1 holds the point at 1 - 0.1 = 0.9. Its height is
    // free and follows to 0.3.
    Drag(press, {At01(0.95f, 0.3f)});
    const std::vector<VEC2F> points = Points(curve);
    ASSERT_EQ(points.size(), 4u);
    // No point was added; the right one kept 0.1 from its neighbour.
    EXPECT_NEAR(points[2].x, 0.9f, 0.001f);
    EXPECT_NEAR(points[2].y, 0.3f, 0.02f);
    // Far left it keeps 0.1 from the left neighbour.
    Draw();
    Drag(At01(0.9f, 0.3f), {At01(0.0f, 0.5f)});
    // 0.45 + 0.1 = 0.55, although the mouse went on to 0.
    EXPECT_NEAR(Points(curve)[2].x, 0.55f, 0.001f);
}

TEST_F(SGuiCurveTest, TheRightButtonRemovesInnerPointsOnly) {
    SGuiCurve* curve = Curve({{0, 0}, {0.5f, 0.5f}, {1, 1}});
    Click(At01(0, 0).x, At01(0, 0).y, SDL_BUTTON_RIGHT);
    Click(At01(1, 1).x, At01(1, 1).y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Points(curve).size(), 3u);
    EXPECT_EQ(Changes(), 0u);
    Click(At01(0.5f, 0.5f).x, At01(0.5f, 0.5f).y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Points(curve).size(), 2u);
    EXPECT_EQ(Changes(), 1u);
    // One in total, so the refused clicks on the two ends told of no edit either.
    EXPECT_EQ(Ends(), 1u);
    // With two points the right button does nothing.
    Click(At01(1, 1).x, At01(1, 1).y, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Points(curve).size(), 2u);
}

TEST_F(SGuiCurveTest, InHueModeTheEndsMoveTogetherAndOnlyUpAndDown) {
    SGuiCurve* curve = Curve({{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}}, SGuiCurve::kModeHue);
    EXPECT_EQ(curve->option & SGuiCurve::kOptionModeBits, 0x15u);
    // The mouse also moves 0.3 to the right, which the end ignores; only the height is taken over.
    Drag(At01(0, 0.5f), {At01(0.3f, 0.8f)});
    std::vector<VEC2F> points = Points(curve);
    EXPECT_EQ(points[0].x, 0);
    EXPECT_NEAR(points[0].y, 0.8f, 0.02f);
    EXPECT_EQ(points[2].x, 1);
    // Compared exactly: the other end gets the same height, not one worked out again from the
    // mouse.
    EXPECT_EQ(points[2].y, points[0].y);
    // The same from the other side: dragging the last point takes the first along.
    Drag(At01(1, points[2].y), {At01(0.7f, 0.1f)});
    points = Points(curve);
    EXPECT_EQ(points[2].x, 1);
    EXPECT_NEAR(points[0].y, 0.1f, 0.02f);
    EXPECT_EQ(points[0].y, points[2].y);
}

TEST_F(SGuiCurveTest, SlidingEndsFollowTheBorderTheyLieOn) {
    for (int mode : {SGuiCurve::kModeSlidingEnds, SGuiCurve::kModeSlidingEndsToo}) {
        SCOPED_TRACE(mode);
        SGuiCurve* curve = Curve({{0, 0}, {0.5f, 0.5f}, {1, 1}}, mode);
        // From the corner along the bottom: once off the left border it stays on
        // the bottom one.
        Drag(At01(0, 0), {At01(0.3f, 0.4f)});
        EXPECT_NEAR(Points(curve)[0].x, 0.3f, 0.01f);
        EXPECT_EQ(Points(curve)[0].y, 0);
        Drag(At01(0.3f, 0), {At01(0.2f, 0.6f)});
        // Now on the bottom border and off the corner, the point follows the mouse sideways only;
        // the 0.6 in height is dropped.
        EXPECT_NEAR(Points(curve)[0].x, 0.2f, 0.01f);
        EXPECT_EQ(Points(curve)[0].y, 0);
        // The last point from its corner up the right border, never past the point
        // before it.
        Drag(At01(1, 1), {At01(1, 0.7f)});
        EXPECT_EQ(Points(curve)[2].x, 1);
        EXPECT_NEAR(Points(curve)[2].y, 0.7f, 0.02f);
        Drag(At01(1, Points(curve)[2].y), {At01(0.1f, 0.7f)});
        // Having left the corner down the right border, the last point keeps x at 1 however far
        // left the mouse goes.
        EXPECT_EQ(Points(curve)[2].x, 1);
        // The next mode builds its own curve in the same fixture window.
        Destroy(m_window);
    }
}

TEST_F(SGuiCurveTest, FixedEndsDoNotMove) {
    SGuiCurve* curve = Curve({{0, 0}, {1, 1}});
    Drag(At01(0, 0), {At01(0.4f, 0.4f)});
    Drag(At01(1, 1), {At01(0.4f, 0.4f)});
    EXPECT_EQ(Points(curve), (std::vector<VEC2F>{{0, 0}, {1, 1}}));
    // Each drag on a fixed end still tells that an edit ended, though no point moved.
    EXPECT_EQ(Ends(), 2u);
}

TEST_F(SGuiCurveTest, TheRainbowIsRebuiltOnlyForANewPlotSize) {
    SGuiCurve* curve = Curve({{0, 0.5f}, {1, 0.5f}}, SGuiCurve::kModeHue);
    ASSERT_NE(curve->backgroundSurface, nullptr);
    EXPECT_EQ(curve->backgroundSurface->width, 200);
    // Kept to compare by address: setting the same mode again at the same size must leave this
    // very surface in place.
    const SSurface* first = curve->backgroundSurface;
    Draw("curve-hue");
    // Reddish at the left, the hue turning across.
    const uint32_t left = At(8, 50), middle = At(105, 50);
    // Red is the low byte and blue the third, so the left edge has more red than blue and the
    // middle more blue than red.
    EXPECT_GT(left & 0xFF, (left >> 16) & 0xFF);
    EXPECT_GT((middle >> 16) & 0xFF, middle & 0xFF);
    curve->SetMode(SGuiCurve::kModeHue);
    EXPECT_EQ(curve->backgroundSurface, first);
    m_window.SetClientSize(310, 110);
    DispatchWaiting();
    ASSERT_NE(curve->backgroundSurface, nullptr);
    // 310 less the two 5-pixel insets. The height is unchanged, so a new width alone is enough for
    // a rebuild.
    EXPECT_EQ(curve->backgroundSurface->width, 300);
    EXPECT_EQ(curve->backgroundSurface->height, 100);
    Draw();
}

TEST_F(SGuiCurveTest, TinyCurvesTakePressesAndResizesWithoutEffect) {
    // Less the insets, 8 leaves a plot of negative size and 11 a single pixel. Neither gets a
    // rainbow, even in hue mode.
    for (int side : {8, 11}) {
        SCOPED_TRACE(side);
        SGuiCurve* curve = Curve({{0, 0}, {0.5f, 0.5f}, {1, 1}}, SGuiCurve::kModeHue, side, side);
        EXPECT_EQ(curve->backgroundSurface, nullptr);
        Draw();
        Drag({side / 2, side / 2}, {{1, 1}});
        Click(side / 2, side / 2, SDL_BUTTON_RIGHT);
        EXPECT_EQ(Points(curve).size(), 3u);
        // One side shrinks while the other grows: from 11, the plot becomes 0 wide and 2 high.
        m_window.SetClientSize(side - 1, side + 1);
        DispatchWaiting();
        Draw();
        Destroy(m_window);
    }
}

TEST_F(SGuiCurveTest, APressBeforeTheFirstPaintAddsNoPoint) {
    SGuiCurve* curve = Curve({{0, 0}, {1, 1}});
    // An empty list of moves is a press and release in place. The same press adds a point once the
    // curve has been drawn.
    Drag(At01(0.5f, 0.5f), {});
    EXPECT_EQ(Points(curve).size(), 2u);
    EXPECT_EQ(Changes(), 0u);
    Draw();
    Drag(At01(0.5f, 0.5f), {});
    EXPECT_EQ(Points(curve).size(), 3u);
}

TEST_F(SGuiCurveTest, PointsOutsideTheSquareAreDrawnAndHitOnItsEdges) {
    SGuiCurve* curve = Curve({});
    curve->curve.points.Add({-0.5f, 2});
    curve->curve.points.Add({1.5f, -1});
    Draw("curve-damaged");
    // (-0.5, 2) is held to (0, 1), the top left pixel of the plot, and (1.5, -1) to (1, 0), the
    // bottom right one. HitPoint returns the point's index.
    EXPECT_EQ(curve->HitPoint(5, 5), 0);
    EXPECT_EQ(curve->HitPoint(5 + 199, 5 + 99), 1);
    EXPECT_EQ(At(5 + 3, 5 + 1), SGuiCurve::kCurveColor);
    // The ring's centre is drawn at 5 + 200 and 5 + 100, one pixel beyond the place hit at 204,
    // 104; the offsets -4 and -2 are those of the first test.
    EXPECT_EQ(At(5 + 199 + 1 - 4, 5 + 100 - 2), SGuiCurve::kCurveColor);
}

} // namespace
