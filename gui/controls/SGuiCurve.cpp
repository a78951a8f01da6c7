/*
 * Draws a curve over a grid and lets the mouse drag, add and remove its points, which lie in a
 * unit square with y upwards. A layout message runs SetMode, which sizes the plot and a table with
 * a row for each column; Draw has the curve fill that table, and InsertAt reads it to tell whether
 * a press is on the line. A left press stays in DragPoint until the button is up. After a change
 * of points curve.Compute has to run before the next drawing.
 */
#include "gui/controls/SGuiCurve.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/Color.h"
#include "graphics/SGpu.h"
#include "graphics/SImageBlur.h"
#include "graphics/SSurface.h"
#include "gui/core/MouseLoop.h"
#include "gui/core/SGui.h"
#include "platform/Canvas.h"
#include "platform/MessageLoop.h"

namespace {

constexpr float kMinGap = 0.1f;
// A press between two points further apart than this adds a point.
constexpr float kInsertGap = 0.19f;
// How near the curve, in rows, a press counts as on it.
constexpr int kCurveReach = 5;
// Points are hit in a box this wide from their drawn place less the plot inset.
constexpr int kHitBox = 10;
constexpr float kPointRadius = 5;
constexpr float kPointHole = 3;
// The rainbow: hue across the plot at this saturation and lightness, blurred.
constexpr uint32_t kRainbowSaturation = 192;
constexpr uint32_t kRainbowLightness = 40;
constexpr int kDegrees = 360;
constexpr int kRainbowBlur = 20;

// NaN needs its own test: std::clamp would hand it back, and turning it into an int for a pixel is
// undefined.
float Clamp01(float value) {
    return std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
}

bool IsMajor(int line, int step) {
    return step > 0 && line % step == 0;
}

// On the border the end points slide along: 0 or 1 exactly.
bool OnBorder(float value) {
    // Exact comparison works because ToUnit yields exactly 0 and 1 on the edge pixels, and
    // MovePoint clamps to those same values.
    return value == 0 || value == 1;
}

} // namespace

SGuiCurve::SGuiCurve() {
    typeCode = kTypeCode;
}

SGuiCurve::~SGuiCurve() {
    // The surface refers to the image, which goes with the control.
    ReleaseBackground();
}

void SGuiCurve::GetType(SString& type) const {
    type = "Curve";
}

bool SGuiCurve::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord)) return false;
    curveColor = kCurveColor;
    majorGridColor = kMajorGridColor;
    minorGridColor = kMinorGridColor;
    backgroundColor = kBackground;
    textColor = kText;
    return true;
}

// The points stay. With the table gone, Draw leaves out the curve line and InsertAt finds nothing
// until LayoutPlot makes a new table.
void SGuiCurve::Clear() {
    ReleaseBackground();
    columnTable.reset();
    columnTableSize = 0;
    m_tableFilled = false;
}

void SGuiCurve::ReleaseBackground() {
    if (backgroundSurface)
        if (SGpu* gpu = GetGpu()) gpu->ReleaseSurface(backgroundSurface);
    backgroundSurface = nullptr;
}

// Besides the mode this resets the grid to 8 by 8, so a grid set by other means lasts only until
// the next call, which each layout message makes.
void SGuiCurve::SetMode(int newMode) {
    option &= ~kOptionModeBits;
    mode = newMode;
    rows = columns = 8;
    majorRowStep = majorColumnStep = 4;
    // Hue wraps around, so in hue mode the two ends stand for the same hue: they share one height,
    // and neither moves sideways.
    if (mode == kModeSlidingEnds || mode == kModeSlidingEndsToo)
        option |= kOptionFirstVertical | kOptionFirstHorizontal | kOptionLastVertical |
                  kOptionLastHorizontal;
    else if (mode == kModeHue)
        option |= kOptionFirstVertical | kOptionLastVertical | kOptionSharedEnds;
    LayoutPlot();
    if (mode == kModeHue) UpdateBackground();
}

void SGuiCurve::LayoutPlot() {
    const REC2 content = GetViewRect();
    plotWidth = std::max(content.w - 2 * kPlotInset, 0);
    plotHeight = std::max(content.h - 2 * kPlotInset, 0);
    rowSpacing = rows > 0 ? float(plotHeight) / float(rows) : 0;
    columnSpacing = columns > 0 ? float(plotWidth) / float(columns) : 0;
    columnTableSize = plotWidth + 1;
    // A new array starts as all zeros, which would read as a curve along the top row, so
    // m_tableFilled stays false until Draw has filled it.
    columnTable = std::make_unique<int[]>(size_t(columnTableSize));
    m_tableFilled = false;
}

void SGuiCurve::UpdateBackground() {
    if (!HasPlot()) {
        ReleaseBackground();
        backgroundImage.Free();
        return;
    }
    // An unchanged size keeps the surface, so repeated layouts do not pay for the blur again.
    if (backgroundSurface && backgroundSurface->width == plotWidth &&
        backgroundSurface->height == plotHeight)
        return;
    ReleaseBackground();
    if (!backgroundImage.Create(plotWidth, plotHeight, SImage::kKindOpaque)) return;
    for (int column = 0; column < plotWidth; column++) {
        // At a width of 180, column 45 gets hue 90 and the last column 358, so the hue stays below
        // 360.
        const uint32_t hue = uint32_t(column * kDegrees / plotWidth);
        const uint32_t color = HslToColor(hue << 16 | kRainbowSaturation << 8 | kRainbowLightness);
        for (int row = 0; row < plotHeight; row++) {
            uint8_t* pixel = backgroundImage.pixels.get() + size_t(row) * backgroundImage.stride +
                             size_t(column) * 4;
            pixel[0] = uint8_t(color);
            pixel[1] = uint8_t(color >> 8);
            pixel[2] = uint8_t(color >> 16);
        }
    }
    SImageBlur(plotWidth, plotHeight, kRainbowBlur).Blur(&backgroundImage);
    if (SGpu* gpu = GetGpu()) backgroundSurface = gpu->CreateSurface(&backgroundImage);
}

// Pixels count downwards and units upwards, so y is turned over. The clamp puts a point outside
// the plot on its edge. In a plot 201 wide, 50 pixels past the inset gives 0.25.
VEC2F SGuiCurve::ToUnit(VEC2 point) const {
    const int x = std::clamp(point.x - kPlotInset, 0, plotWidth - 1);
    const int y = std::clamp(point.y - kPlotInset, 0, plotHeight - 1);
    return {float(x) / float(plotWidth - 1), 1 - float(y) / float(plotHeight - 1)};
}

VEC2 SGuiCurve::ToPlot(VEC2F point) const {
    return {kPlotInset + int(float(plotWidth) * Clamp01(point.x)),
            kPlotInset + int((1 - Clamp01(point.y)) * float(plotHeight))};
}

// Points are tried in order, and the first whose box spans x decides alone: if its rows miss, the
// answer is -1 without a look at later points.
int SGuiCurve::HitPoint(int x, int y) const {
    for (int i = 0; i < curve.points.GetCount(); i++) {
        const VEC2F& point = curve.points[i];
        const int sx = int(float(plotWidth - 1) * Clamp01(point.x));
        const int sy = int((1 - Clamp01(point.y)) * float(plotHeight - 1));
        if (x < sx || x > sx + kHitBox) continue;
        return y >= sy && y <= sy + kHitBox ? i : -1;
    }
    return -1;
}

void SGuiCurve::Draw(SGpu* gpu, const REC2& view) {
    gpu->FillRect(view, backgroundColor);
    const REC2 plot = GetPlot();
    if (mode == kModeHue && backgroundSurface)
        gpu->DrawSurface(backgroundSurface, &plot, SGpu::kPlaceStretch, nullptr, 255,
                         /*additive=*/false, 0, nullptr, nullptr, SGpu::kAnyTarget);
    DrawGrid(gpu, /*major=*/false);
    DrawGrid(gpu, /*major=*/true);
    if (columnTable && columnTableSize == plotWidth + 1) {
        DrawCurve(gpu, plot);
        m_tableFilled = true;
    }
    for (int i = 0; i < curve.points.GetCount(); i++) {
        const VEC2 at = ToPlot(curve.points[i]);
        const platform::POINTF centre{float(at.x), float(at.y)};
        if (platform::Canvas* canvas = gpu->GetBrush(curveColor))
            canvas->FillEllipse(centre, kPointRadius, kPointRadius);
        if (platform::Canvas* canvas = gpu->GetBrush(backgroundColor))
            canvas->FillEllipse(centre, kPointHole, kPointHole);
    }
}

void SGuiCurve::DrawCurve(SGpu* gpu, const REC2& plot) {
    const SArray<VEC2F>& points = curve.points;
    bool inside = true;
    // NaN equals nothing, so a point holding one also counts as outside and takes the path below.
    for (int i = 0; i < points.GetCount() && inside; i++)
        inside = Clamp01(points[i].x) == points[i].x && Clamp01(points[i].y) == points[i].y;
    if (inside) {
        curve.Draw(gpu, curveColor, plot, columnTable.get());
        return;
    }
    // A damaged curve is drawn through its points kept on the square's edges.
    SCurve shown = curve;
    for (int i = 0; i < shown.points.GetCount(); i++)
        shown.points[i] = {Clamp01(shown.points[i].x), Clamp01(shown.points[i].y)};
    shown.Compute();
    shown.Draw(gpu, curveColor, plot, columnTable.get());
}

void SGuiCurve::DrawGrid(SGpu* gpu, bool major) {
    const REC2 plot = GetPlot();
    const uint32_t color = major ? majorGridColor : minorGridColor;
    const int right = plot.x + plot.w - 1, bottom = plot.y + plot.h - 1;
    // The major lines include the far border.
    for (int k = 0; k < rows + (major ? 1 : 0); k++) {
        if (IsMajor(k, majorRowStep) != major) continue;
        const int y = plot.y + int(float(k) * rowSpacing);
        gpu->DrawLine(plot.x, y, right, y, color, 1);
    }
    for (int k = 0; k < columns + (major ? 1 : 0); k++) {
        if (IsMajor(k, majorColumnStep) != major) continue;
        const int x = plot.x + int(float(k) * columnSpacing);
        gpu->DrawLine(x, plot.y, x, bottom, color, 1);
    }
}

// Returns the index of the point to drag, or -1 when the press is off the curve. Between points at
// 0.2 and 0.5, a press at 0.25 adds one at 0.3 to keep the left gap; a press at 0.45 adds it
// there, and the first MovePoint of the drag brings it to 0.4. Where the neighbours are too close
// nothing is added, and the right-hand one is dragged.
int SGuiCurve::InsertAt(VEC2 point) {
    const int column = point.x - kPlotInset;
    // Until the curve was drawn the table tells nothing.
    if (!m_tableFilled || column < 0 || column >= plotWidth || column >= columnTableSize) return -1;
    const int row = columnTable[size_t(column)];
    if (row < 0 || std::abs(row - (point.y - kPlotInset)) > kCurveReach) return -1;
    VEC2F at = ToUnit(point);
    SArray<VEC2F>& points = curve.points;
    int k = 0;
    while (k < points.GetCount() && !(points[k].x > at.x))
        k++;
    // Left of the first point there is no neighbour to insert beside.
    if (k == 0 || k >= points.GetCount()) return -1;
    if (points[k].x - points[k - 1].x > kInsertGap) {
        at.x = std::max(at.x, points[k - 1].x + kMinGap);
        points.Insert(at, k);
        curve.Compute();
    }
    return k;
}

void SGuiCurve::MovePoint(int index, VEC2F to) {
    SArray<VEC2F>& points = curve.points;
    const int last = points.GetCount() - 1;
    VEC2F& point = points[index];
    // An inner point between neighbours at 0.3 and 0.7 stays within 0.4 and 0.6. When they are
    // less than 0.2 apart the left gap wins, as the maximum is taken last.
    if (index > 0 && index < last) {
        point.x =
            std::max(std::min(to.x, points[index + 1].x - kMinGap), points[index - 1].x + kMinGap);
        point.y = to.y;
        return;
    }
    const bool first = index == 0;
    const uint64_t horizontal = first ? kOptionFirstHorizontal : kOptionLastHorizontal;
    const uint64_t vertical = first ? kOptionFirstVertical : kOptionLastVertical;
    // Sideways comes first and can take the point off the side, which bars the vertical move
    // below. With both allowed and room to its right, a first point at (0, 0) dragged to (0.3,
    // 0.5) lands on (0.3, 0). Dragged to (0, 0.5) it climbs the side, and then cannot move
    // sideways until its y is 0 or 1 again.
    if ((option & horizontal) && OnBorder(point.y)) {
        if (first)
            point.x = std::clamp(to.x, 0.0f, std::max(points[1].x - kMinGap, 0.0f));
        else
            point.x = std::clamp(to.x, std::min(points[index - 1].x + kMinGap, 1.0f), 1.0f);
    }
    if ((option & vertical) && OnBorder(point.x)) {
        point.y = to.y;
        if (option & kOptionSharedEnds) points[first ? last : 0].y = to.y;
    }
}

// Runs its own loop inside the mouse-down handler until the button is up, reading the cursor
// afresh each round.
void SGuiCurve::DragPoint(int index) {
    SGui* window = GetWindow();
    while (IsLeftButtonHeld()) {
        DropQueuedInput();
        VEC2 mouse;
        GetCursorPos(mouse);
        // The owner may change the points while they are told.
        if (index >= curve.points.GetCount() || curve.points.GetCount() < 2 || !HasPlot()) break;
        MovePoint(index, ToUnit(mouse));
        curve.Compute();
        Notify(kNotifyChanging, 0, 0, nullptr);
        if (visible && window) window->Redraw(/*force=*/true);
        WaitForMouseInput();
    }
    EndEdit();
}

// Ends a removal as well as a drag, so the owner hears of a change at least once before the end of
// the edit.
void SGuiCurve::EndEdit() {
    Notify(kNotifyChanging, 0, 0, nullptr);
    Notify(kNotifyEditEnded, 0, 0, nullptr);
    Invalidate();
}

int64_t SGuiCurve::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    switch (code) {
    case kCtrlLeftDown: {
        // MovePoint reads a neighbour of the point it moves, so a drag needs at least two points.
        if (!HasPlot() || curve.points.GetCount() < 2) break;
        const VEC2 point{mouse.x, mouse.y};
        int dragged = HitPoint(point.x, point.y);
        if (dragged < 0) dragged = InsertAt(point);
        if (dragged >= 0) DragPoint(dragged);
        break;
    }
    case kCtrlRightDown: {
        if (!HasPlot()) break;
        const int hit = HitPoint(mouse.x, mouse.y);
        // Drops a miss (-1) and both end points, so a right press removes inner points only.
        if (hit <= 0 || hit >= curve.points.GetCount() - 1) break;
        curve.RemovePoint(hit);
        curve.Compute();
        EndEdit();
        break;
    }
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiCurve::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlLaidOut:
        // A new size needs a new table and, in hue mode, a new rainbow; setting the same mode
        // again makes both.
        SetMode(mode);
        break;
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}
