/*
 * Draws on small canvases in memory and reads the alpha bytes back to check size limits, clips,
 * transforms, strokes and ellipses. A test sets the transform and color it needs, draws, and then
 * looks at single pixels or counts the covered ones. Transform, color and clip stack are state of
 * the canvas, so the order of calls matters: a clip is fixed under the transform in force when it
 * is pushed.
 */
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Canvas;
using platform::STROKESTYLE;

// The alpha of a pixel.
int Alpha(Canvas& canvas, int x, int y) {
    // Four bytes a pixel with alpha last; rows lie a stride apart, so the row offset is taken from
    // the canvas and not from its width.
    return canvas.GetPixels()[y * canvas.GetStride() + x * 4 + 3];
}

int CountCovered(Canvas& canvas) {
    int covered = 0;
    for (int y = 0; y < canvas.GetHeight(); y++)
        for (int x = 0; x < canvas.GetWidth(); x++)
            covered += Alpha(canvas, x, y) != 0;
    return covered;
}

TEST(Canvas, SidesAreLimited) {
    EXPECT_EQ(Canvas::Create(0, 1), nullptr);
    EXPECT_EQ(Canvas::Create(1, -1), nullptr);
    EXPECT_EQ(Canvas::Create(Canvas::kMaxSide + 1, 1), nullptr);
    // Pixels whose bytes overflow a 32-bit count.
    EXPECT_EQ(Canvas::Create(Canvas::kMaxSide, Canvas::kMaxSide), nullptr);
    auto canvas = Canvas::Create(1, Canvas::kMaxSide);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(Alpha(*canvas, 0, 100), 0);
}

TEST(Canvas, AClipIsTheBoundsOfTheTransformedRectangle) {
    auto canvas = Canvas::Create(40, 40);
    const float turn = std::sqrt(0.5f);
    // A square of side 10 turned by 45 degrees about (20, 10): its bounds run
    // from (12.93, 10) to (27.07, 24.14).
    canvas->SetTransform(turn, turn, -turn, turn, 20, 10);
    canvas->PushClip(0, 0, 10, 10);
    // The clip does not follow this change: the fill below covers the whole canvas but shows just
    // inside the turned square's bounds.
    canvas->SetTransform(1, 0, 0, 1, 0, 0);
    canvas->SetColor(0, 0, 0, 1);
    canvas->FillRect(0, 0, 40, 40);
    EXPECT_EQ(Alpha(*canvas, 14, 11), 255);
    EXPECT_EQ(Alpha(*canvas, 26, 23), 255);
    EXPECT_EQ(Alpha(*canvas, 13, 10), 255);
    EXPECT_EQ(Alpha(*canvas, 11, 11), 0);
    EXPECT_EQ(Alpha(*canvas, 20, 9), 0);
    EXPECT_EQ(Alpha(*canvas, 28, 20), 0);
    // Edges through a pixel cover it in part.
    EXPECT_NEAR(Alpha(*canvas, 12, 11), 255 * 0.07, 2);
    EXPECT_NEAR(Alpha(*canvas, 20, 24), 255 * 0.14, 2);
    canvas->PopClip();
    // One pop more than there were pushes; it must do nothing, so that the fill below still works.
    canvas->PopClip();
    canvas->FillRect(0, 0, 1, 1);
    EXPECT_EQ(Alpha(*canvas, 0, 0), 255);
}

TEST(Canvas, ClearReplacesThePixelsInsideTheClipsOnly) {
    auto canvas = Canvas::Create(10, 10);
    canvas->Clear(1, 0, 0, 1);
    canvas->PushClip(2, 2, 4, 4);
    canvas->Clear(0, 0, 0, 0);
    canvas->PopClip();
    EXPECT_EQ(Alpha(*canvas, 0, 0), 255);
    EXPECT_EQ(Alpha(*canvas, 3, 3), 0);
    // A clip is given as left, top, right, bottom: from 2 to 4 both ways is 2 x 2 = 4 pixels, not
    // 4 x 4.
    EXPECT_EQ(CountCovered(*canvas), 100 - 4);
}

TEST(Canvas, ASqueezingTransformDrawsNothingUntilReplaced) {
    auto canvas = Canvas::Create(10, 10);
    canvas->SetColor(0, 0, 0, 1);
    // The second has the determinant 1 * 4 - 2 * 2 = 0, so it flattens the plane to a line.
    const float squeezes[][6] = {
        {0, 0, 0, 0, 0, 0}, {1, 2, 2, 4, 0, 0}, {NAN, 0, 0, 1, 0, 0}, {1, 0, 0, 1, INFINITY, 0}};
    for (const auto& m : squeezes) {
        canvas->SetTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
        canvas->FillRect(0, 0, 10, 10);
        // Pushed under a useless transform, this clip must still be matched by its pop, or it
        // would limit the final fill.
        canvas->PushClip(0, 0, 5, 5);
        canvas->DrawLine({0, 0}, {10, 10}, 1, STROKESTYLE{});
        canvas->PopClip();
    }
    EXPECT_EQ(CountCovered(*canvas), 0);
    canvas->SetTransform(1, 0, 0, 1, 0, 0);
    canvas->FillRect(0, 0, 2, 2);
    EXPECT_EQ(CountCovered(*canvas), 4);
}

TEST(Canvas, StrokesWithoutLengthOrRadiusLeaveTheCanvasWorking) {
    auto canvas = Canvas::Create(10, 10);
    canvas->SetColor(0, 0, 0, 1);
    STROKESTYLE dot;
    dot.dashStyle = platform::DashStyle::Dot;
    dot.dashCap = platform::LineCap::Round;
    STROKESTYLE broken;
    broken.dashStyle = platform::DashStyle::Custom;
    broken.dashes = {-1, 2};
    canvas->DrawLine({0, 5}, {10, 5}, 0, dot);
    canvas->DrawLine({0, 5}, {10, 5}, 1, broken);
    canvas->DrawEllipse({5, 5}, 0, 3, 1, dot);
    canvas->FillEllipse({5, 5}, NAN, 3);
    canvas->DrawRoundRect(1, 1, 8, 8, NAN, 2, 1, STROKESTYLE{});
    canvas->FillRect(0, 0, 1, 1);
    EXPECT_EQ(Alpha(*canvas, 0, 0), 255);
}

TEST(Canvas, SolidStrokesEndSquareAndFlatOnesAtTheEnd) {
    auto canvas = Canvas::Create(20, 10);
    canvas->SetColor(0, 0, 0, 1);
    STROKESTYLE square;
    square.startCap = square.endCap = platform::LineCap::Square;
    canvas->DrawLine({2, 2.5f}, {8, 2.5f}, 1, square);
    canvas->DrawLine({2, 6.5f}, {8, 6.5f}, 1, STROKESTYLE{});
    // A square cap adds half the stroke's width, so the line from 2 to 8 covers 1.5 to 8.5: half
    // of pixel 1 and half of pixel 8.
    EXPECT_EQ(Alpha(*canvas, 1, 2), 128);
    EXPECT_EQ(Alpha(*canvas, 8, 2), 128);
    EXPECT_EQ(Alpha(*canvas, 1, 6), 0);
    EXPECT_EQ(Alpha(*canvas, 8, 6), 0);
    EXPECT_EQ(Alpha(*canvas, 5, 6), 255);
}

TEST(Canvas, EllipsesAreFilledAndOutlinedAroundTheirCentre) {
    auto canvas = Canvas::Create(40, 20);
    canvas->SetColor(0, 0, 0, 1);
    canvas->FillEllipse({10, 10}, 8, 5);
    canvas->DrawEllipse({30, 10}, 8, 5, 1, STROKESTYLE{});
    EXPECT_EQ(Alpha(*canvas, 10, 10), 255);
    EXPECT_EQ(Alpha(*canvas, 3, 9), 255);
    EXPECT_EQ(Alpha(*canvas, 10, 3), 0);
    EXPECT_EQ(Alpha(*canvas, 30, 10), 0);
    // The outline's left end is at 30 - 8 = 22 and the stroke is 1 wide, so about half of pixel 22
    // is covered.
    EXPECT_GT(Alpha(*canvas, 22, 9), 100);
    EXPECT_GT(Alpha(*canvas, 30, 5), 100);
}

} // namespace
