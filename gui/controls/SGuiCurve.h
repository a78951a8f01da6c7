#pragma once
#include <cstdint>
#include <memory>

#include "core/base/REC2.h"
#include "graphics/SCurve.h"
#include "graphics/SImage.h"
#include "gui/core/SGuiBase.h"

// A transfer curve editor (type "CRV"): the points of an SCurve in the unit square,
// drawn over a grid in a plot area 5 pixels inside the control. The user drags
// points (the end points only as the mode allows), presses on the curve to add a
// point and removes one with the right button; changes notify 4004 while they
// happen and 4003 when an edit ends. In hue mode a blurred rainbow lies behind
// the grid.
class SGuiCurve : public SGuiBase {
public:
    static constexpr uint32_t kTypeCode = 0x435256; // "CRV"
    // Modes.
    static constexpr int kModeFixedEnds = 0;
    static constexpr int kModeSlidingEnds = 1;
    static constexpr int kModeSlidingEndsToo = 2;
    static constexpr int kModeHue = 3;
    // Option bits, set by SetMode: which ways the end points move, while they lie on
    // a border, and whether they share their y.
    static constexpr uint64_t kOptionFirstVertical = 0x1;
    static constexpr uint64_t kOptionFirstHorizontal = 0x2;
    static constexpr uint64_t kOptionLastVertical = 0x4;
    static constexpr uint64_t kOptionLastHorizontal = 0x8;
    static constexpr uint64_t kOptionSharedEnds = 0x10;
    static constexpr uint64_t kOptionModeBits = 0x1F;
    static constexpr uint32_t kNotifyEditEnded = 4003;
    static constexpr uint32_t kNotifyChanging = 4004;
    // Colours; the grid's carry their alpha.
    static constexpr uint32_t kCurveColor = 0xA0A0A0;
    static constexpr uint32_t kMajorGridColor = 0x5A5A5A5A;
    static constexpr uint32_t kMinorGridColor = 0x3C3C3C3C;
    static constexpr uint32_t kBackground = 0x282828;
    static constexpr uint32_t kText = 0xC0C0C0;
    // The plot lies this far inside the control on every side.
    static constexpr int kPlotInset = 5;

    SGuiCurve();
    ~SGuiCurve() override;

    void GetType(SString& type) const override;
    bool Create(uint64_t styleWord) override;
    // Releases the rainbow's surface and the column table; the points stay.
    void Clear() override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Sets the end points' options and the default grid of the mode, and lays the
    // plot out again.
    void SetMode(int newMode);
    // Rebuilds the rainbow when its surface is missing or of another size.
    void UpdateBackground();
    // The point under a point of the control, or -1.
    int HitPoint(int x, int y) const;

    uint32_t curveColor = kCurveColor;
    uint32_t majorGridColor = kMajorGridColor;
    uint32_t minorGridColor = kMinorGridColor;
    int mode = kModeFixedEnds;
    SImage backgroundImage;
    SSurface* backgroundSurface = nullptr;
    int rows = 8;
    int majorRowStep = 4;
    float rowSpacing = 0;
    int columns = 8;
    int majorColumnStep = 4;
    float columnSpacing = 0;
    // Per plot column, the curve's row from the plot's top, as last drawn.
    std::unique_ptr<int[]> columnTable;
    int columnTableSize = 0;
    int plotWidth = 0;
    int plotHeight = 0;
    SCurve curve;

private:
    // Plot size and spacing, and a new, unfilled column table.
    void LayoutPlot();
    REC2 GetPlot() const { return {kPlotInset, kPlotInset, plotWidth, plotHeight}; }
    // A plot of less than 2 pixels either way takes no input and has no rainbow.
    bool HasPlot() const { return plotWidth >= 2 && plotHeight >= 2; }
    // A point of the control as a position in the unit square, clamped to it.
    VEC2F ToUnit(VEC2 point) const;
    // Where a point of the curve is drawn; points outside the square are kept on
    // its edges.
    VEC2 ToPlot(VEC2F point) const;
    void ReleaseBackground();
    // The curve, filling the column table; a damaged curve's points kept in the
    // square.
    void DrawCurve(SGpu* gpu, const REC2& plot);
    void DrawGrid(SGpu* gpu, bool major);
    // The point to drag for a press beside the points: one added on the curve, or
    // the one right of the press; -1 for none.
    int InsertAt(VEC2 point);
    // Follows the mouse while the left button is held.
    void DragPoint(int index);
    void MovePoint(int index, VEC2F to);
    void EndEdit();

    bool m_tableFilled = false;
};
