/*
 * Draws lines, outlines and fills in one colour from integer pixel coordinates. Shapes made of
 * straight lines end in DrawLine or DrawStrokedLine, while closed outlines and fills go to the
 * canvas directly. Each canvas call goes through the canvas that GetBrush returns for the colour,
 * and a null one means nothing is drawn. Line ends, triangles and ellipse centres are moved to
 * pixel centres, but fills keep the whole coordinates, because they cover the area between pixel
 * borders.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "core/base/VEC3F.h"
#include "core/containers/SArray.h"
#include "graphics/SGpu.h"
#include "graphics/SSpline.h"

namespace {

constexpr float kPixelCentre = 0.5f;
constexpr int kSplineOrder = 3;
constexpr int kSplineSteps = 31;
// An eighth of pi is 22.5 degrees to each side, so an arrow head opens by 45 degrees.
constexpr float kArrowSpread = std::numbers::pi_v<float> / 8;
constexpr int kHatchStep = 8;

platform::POINTF PixelCentre(int x, int y) {
    return {float(x) + kPixelCentre, float(y) + kPixelCentre};
}

// The floor, or the ceiling from a fraction of one half; held to the int range.
int RoundHalfUp(float value) {
    // The sum is made in double because in float the value just below 0.5 plus 0.5 rounds to 1.
    // Halves go up for both signs: 2.5 gives 3 and -2.5 gives -2.
    double rounded = std::floor(double(value) + 0.5);
    // NaN is caught before the clamp, and both limits are exact in double, so the conversion to
    // int stays defined.
    return std::isnan(rounded) ? 0 : int(std::clamp(rounded, double(INT_MIN), double(INT_MAX)));
}

} // namespace

void SGpu::DrawStrokedLine(int x0, int y0, int x1, int y1, uint32_t color, float width,
                           const platform::STROKESTYLE& stroke) {
    if (platform::Canvas* canvas = GetBrush(color))
        canvas->DrawLine(PixelCentre(x0, y0), PixelCentre(x1, y1), width, stroke);
}

void SGpu::DrawLine(int x0, int y0, int x1, int y1, uint32_t color, float width) {
    DrawStrokedLine(x0, y0, x1, y1, color, width, m_solidStroke);
}

void SGpu::DrawLinePoints(VEC2 a, VEC2 b, uint32_t color, float width) {
    DrawLine(a.x, a.y, b.x, b.y, color, width);
}

// The dot stroke: the names of the two patterns are crossed, and callers rely on it.
void SGpu::DrawDashedLine(int x0, int y0, int x1, int y1, uint32_t color, float width) {
    DrawStrokedLine(x0, y0, x1, y1, color, width, m_dotStroke);
}

void SGpu::DrawDottedLine(int x0, int y0, int x1, int y1, uint32_t color, float width) {
    DrawStrokedLine(x0, y0, x1, y1, color, width, m_dashStroke);
}

void SGpu::DrawOutlinedRect(const REC2& rect, int radiusX, int radiusY, uint32_t color,
                            float width) {
    platform::Canvas* canvas = GetBrush(color);
    if (!canvas) return;
    float left = float(rect.x), top = float(rect.y);
    float right = left + float(rect.w), bottom = top + float(rect.h);
    // A one-pixel outline runs through the centres of the edge pixels.
    if (width == 1.0f) {
        // With x = 10 and w = 5 the outline runs from 10.5 to 14.5 and covers columns 10 to 14.
        // Other widths keep the edges on the pixel borders.
        left += kPixelCentre;
        top += kPixelCentre;
        right -= kPixelCentre;
        bottom -= kPixelCentre;
    }
    // One radius other than 0 is enough to take the rounded path.
    if (radiusX == 0 && radiusY == 0)
        canvas->DrawRect(left, top, right, bottom, width, m_solidStroke);
    else
        canvas->DrawRoundRect(left, top, right, bottom, float(radiusX), float(radiusY), width,
                              m_solidStroke);
}

void SGpu::DrawRect(const REC2& rect, uint32_t color, float width) {
    DrawOutlinedRect(rect, 0, 0, color, width);
}

void SGpu::DrawRoundRect(const REC2& rect, int radiusX, int radiusY, uint32_t color, float width) {
    DrawOutlinedRect(rect, radiusX, radiusY, color, width);
}

void SGpu::DrawEdgeLines(const REC2& rect, uint32_t color, float width,
                         const platform::STROKESTYLE& stroke) {
    // The last column and row inside the rectangle: x = 10 and w = 5 give 14, the same pixels a
    // one-pixel outline covers.
    int right = rect.x + rect.w - 1, bottom = rect.y + rect.h - 1;
    // Four separate lines, so the stroke pattern starts anew on each side and a corner pixel
    // belongs to two of them.
    DrawStrokedLine(rect.x, rect.y, right, rect.y, color, width, stroke);
    DrawStrokedLine(rect.x, bottom, right, bottom, color, width, stroke);
    DrawStrokedLine(rect.x, rect.y, rect.x, bottom, color, width, stroke);
    DrawStrokedLine(right, rect.y, right, bottom, color, width, stroke);
}

void SGpu::DrawDashedRect(const REC2& rect, uint32_t color, float width) {
    DrawEdgeLines(rect, color, width, m_dotStroke);
}

// The patterns are crossed here in the same way as for the lines, so a rectangle matches a line of
// the same name.
void SGpu::DrawDottedRect(const REC2& rect, uint32_t color, float width) {
    DrawEdgeLines(rect, color, width, m_dashStroke);
}

void SGpu::DrawTriangle(const VEC2 points[3], uint32_t color, float width) {
    platform::Canvas* canvas = GetBrush(color);
    if (!canvas) return;
    const platform::POINTF corners[3] = {PixelCentre(points[0].x, points[0].y),
                                         PixelCentre(points[1].x, points[1].y),
                                         PixelCentre(points[2].x, points[2].y)};
    canvas->DrawPolygon(corners, 3, width, m_solidStroke);
}

void SGpu::DrawDiamond(VEC2 centre, int radius, uint32_t color, float width) {
    int x = centre.x, y = centre.y;
    // Left, top, right, bottom and back: each line starts where the one before ended, which closes
    // the shape.
    DrawLine(x - radius, y, x, y - radius, color, width);
    DrawLine(x, y - radius, x + radius, y, color, width);
    DrawLine(x + radius, y, x, y + radius, color, width);
    DrawLine(x, y + radius, x - radius, y, color, width);
}

void SGpu::DrawCross(const REC2& rect, uint32_t color, float width) {
    DrawLine(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h, color, width);
    DrawLine(rect.x + rect.w, rect.y, rect.x, rect.y + rect.h, color, width);
}

void SGpu::DrawEllipse(VEC2 centre, int radiusX, int radiusY, uint32_t color, float width) {
    platform::Canvas* canvas = GetBrush(color);
    if (!canvas) return;
    canvas->DrawEllipse(PixelCentre(centre.x, centre.y), float(radiusX), float(radiusY), width,
                        m_solidStroke);
}

void SGpu::DrawSpline(const VEC2 points[4], uint32_t color, float width) {
    if (!m_canvas) return;
    SArray<VEC3F> controls;
    for (int i = 0; i < 4; i++)
        controls.Add({float(points[i].x), float(points[i].y), 0});
    SSpline spline;
    spline.order = kSplineOrder;
    // The curve settings are in place before Build, which works from them and the four controls.
    spline.clamped = true;
    spline.Clear();
    if (!spline.Build(controls, /*sample=*/false)) return;
    // Segments join the points where the curve reaches another pixel.
    VEC2 end = points[0];
    // Sampling starts at 1 because the first end is points[0] itself; step 31 gives the parameter
    // 1, the end of the curve.
    for (int i = 1; i <= kSplineSteps; i++) {
        VEC3F point = spline.GetPoint(float(i) / kSplineSteps);
        VEC2 reached{int(point.x), int(point.y)};
        // Samples are cut to whole pixels, so 12.2 and 12.9 are both 12. Skipping repeats avoids
        // segments without length, and end moves on only after a segment is drawn.
        if (reached == end) continue;
        DrawLine(end.x, end.y, reached.x, reached.y, color, width);
        end = reached;
    }
}

void SGpu::FillRect(const REC2& rect, uint32_t color) {
    if (platform::Canvas* canvas = GetBrush(color))
        canvas->FillRect(float(rect.x), float(rect.y), float(rect.x) + float(rect.w),
                         float(rect.y) + float(rect.h));
}

void SGpu::FillRoundRect(const REC2& rect, int radiusX, int radiusY, uint32_t color) {
    if (platform::Canvas* canvas = GetBrush(color))
        canvas->FillRoundRect(float(rect.x), float(rect.y), float(rect.x) + float(rect.w),
                              float(rect.y) + float(rect.h), float(radiusX), float(radiusY));
}

void SGpu::FillPolygon(const VEC2* points, int count, uint32_t color) {
    // The count is tested before it becomes a size_t, where a negative one would turn into a huge
    // size.
    if (!points || count < 2) return;
    platform::Canvas* canvas = GetBrush(color);
    if (!canvas) return;
    std::vector<platform::POINTF> corners(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
        corners[size_t(i)] = {float(points[i].x), float(points[i].y)};
    canvas->FillPolygon(corners.data(), count);
}

void SGpu::FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, uint32_t color) {
    // Twice the signed area, in double so that large coordinates do not overflow. With y down,
    // (0,0), (10,0), (0,10) runs clockwise and gives 100; swapping the last two gives -100, and
    // the triangle is left out.
    double turn = (double(x0) - x2) * (double(y1) - y2) - (double(x1) - x2) * (double(y0) - y2);
    if (turn < 0) return;
    const VEC2 corners[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    FillPolygon(corners, 3, color);
}

void SGpu::FillArrowHead(int x, int y, int length, float angle, uint32_t color) {
    // The direction from the tip back to the base. Angle 0 points down the screen and a quarter
    // turn points right. For a tip at (0,0), length 10 and angle 0 the other corners are (4,-9)
    // and (-4,-9).
    const float back = std::numbers::pi_v<float> / 2 - angle + std::numbers::pi_v<float>;
    const VEC2 corners[3] = {
        {x, y},
        {RoundHalfUp(float(x) + std::cos(back + kArrowSpread) * float(length)),
         RoundHalfUp(float(y) + std::sin(back + kArrowSpread) * float(length))},
        {RoundHalfUp(float(x) + std::cos(back - kArrowSpread) * float(length)),
         RoundHalfUp(float(y) + std::sin(back - kArrowSpread) * float(length))}};
    // Goes past the winding test of FillTriangle, so the corner order does not matter.
    FillPolygon(corners, 3, color);
}

void SGpu::FillHatch(const REC2* rect, uint32_t color) {
    if (!rect) return;
    PushClip(*rect);
    // Line d joins (x, y + d) to (x + d, y). Twice the longer side is at least w + h, so the lines
    // reach the far corner, and the clip cuts off the rest. A 16 x 16 rectangle gets d = 8, 16 and
    // 24.
    const int64_t end = 2 * int64_t(std::max(rect->w, rect->h));
    for (int64_t d = kHatchStep; d < end; d += kHatchStep)
        DrawLine(rect->x, int(rect->y + d), int(rect->x + d), rect->y, color, 1.0f);
    PopClip();
}
