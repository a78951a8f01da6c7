/*
 * Draws the depth panel: for each key a bar from the scene's left edge, a row box with its row
 * number, two flags with their values, and grip lines. Draw first has PlacePanel store the
 * rectangles that hit tests use, then works out the same positions again in view pixels. Both rest
 * on equal constants and the same camera, pan and zoom, so a change to the layout has to be made
 * in both places.
 */
#include <algorithm>

#include "core/base/Numbers.h"
#include "core/text/SUniString.h"
#include "graphics/SGpu.h"
#include "scene/PSceneModelDepth.h"
#include "scene/SceneReads.h"

namespace {
constexpr uint32_t kKeyColor = 0x975E36;
constexpr uint32_t kTextColor = 0xF8F8F8;
constexpr uint32_t kDefinedColor = 0x287242;
constexpr uint32_t kUndefinedColor = 0x3C3C3C;
constexpr uint32_t kFlagEdgeColor = 0x101010;
constexpr uint32_t kGripColor = 0x808080;
constexpr int kPanelGap = 4;
constexpr int kBarHeight = 2;
constexpr int kBoxHeight = 16;
constexpr int kRowBoxWidth = 170;
constexpr int kRowTextX = 2;
constexpr int kFlagInset = 2;
constexpr int kFlagSide = 16;
constexpr int kValueWidth = 45;
constexpr int kAFlagX = 20;
constexpr int kAValueX = 38;
constexpr int kBFlagX = 85;
constexpr int kBValueX = 103;
constexpr int kGripX = 150;
constexpr int kGripLength = 18;
// Five lines three pixels apart, within the 16 pixels of the row box.
constexpr int kGripLines[] = {1, 4, 7, 10, 13};
constexpr int kCellSide = 16;
// Centred both ways; left-aligned and centred vertically.
constexpr int kCentred = 0x11;
constexpr int kLeftCentred = 0x10;

void DrawFlag(SGpu& gpu, int x, int y, bool defined) {
    // The inset leaves a square of 12 pixels, the same one the hit test uses.
    const REC2 box{x + kFlagInset, y + kFlagInset, kFlagSide - 2 * kFlagInset,
                   kFlagSide - 2 * kFlagInset};
    gpu.FillRect(box, defined ? kDefinedColor : kUndefinedColor);
    gpu.DrawRect(box, kFlagEdgeColor, 1.0f);
}

void DrawValue(SGpu& gpu, int x, int y, bool defined, int value, int low, int high,
               const SUniString& unit) {
    // The clamp is for display alone and leaves the stored value as it is. An undefined value
    // shows as a star.
    const SUniString text = defined ? SUniString::FromInt(std::clamp(value, low, high))
                                          .Concat(unit.GetBuffer() ? unit.GetBuffer() : u"")
                                    : SUniString("*");
    gpu.DrawTextW(text.GetBuffer(), REC2{x, y, kValueWidth, kBoxHeight}, kTextColor, kLeftCentred,
                  text.GetLength());
}
} // namespace

// The panel is placed first, so that hit tests meet what is drawn.
void PSceneModel::_PDepth::Draw(SGpu* gpu, int x0) {
    PlacePanel(x0);
    // Without a device the rectangles have been placed all the same.
    if (!gpu) return;
    const float s = view->cameraZoom * view->sceneScale;
    const int left = SaturateToInt(-int64_t(view->cameraX) - view->panX);
    const int px =
        SaturateToInt(int64_t(left) + std::max(0, SaturateToInt(int64_t(x0) + kPanelGap)));
    for (int i = 0; i < GetCount(); i++) {
        // Only the key's place is scaled by the zoom; boxes and texts keep their size in view
        // pixels.
        const int ly = SaturateToInt(int64_t(TruncateToInt(float(keyRows[i]) * s)) - view->cameraY -
                                     view->panY);
        // Closes the gap between the scene's edge and the panel; its width is zero when the panel
        // starts at the edge.
        gpu->FillRect(REC2{left, ly, std::max(0, px - left), kBarHeight}, kKeyColor);
        gpu->FillRect(REC2{px, ly, kRowBoxWidth, kBoxHeight}, kKeyColor);
        const int row = keyRows[i] / kCellSide - (keyRows[i] < 0 ? 1 : 0);
        gpu->DrawText(SString(row).GetText(), REC2{px + kRowTextX, ly, kBoxHeight, kBoxHeight},
                      kTextColor, kCentred, -1);
        // The effective state, not the raw flag: an end key shows as defined even when its flag is
        // off.
        const bool definesA = DefinesDepthValue(i, GetCount(), aDefined[i]);
        const bool definesB = DefinesDepthValue(i, GetCount(), bDefined[i]);
        DrawFlag(*gpu, px + kAFlagX, ly, definesA);
        DrawValue(*gpu, px + kAValueX, ly, definesA, aValues[i], aMinimum, aMaximum, aUnit);
        DrawFlag(*gpu, px + kBFlagX, ly, definesB);
        DrawValue(*gpu, px + kBValueX, ly, definesB, bValues[i], bMinimum, bMaximum, bUnit);
        for (const int line : kGripLines)
            gpu->DrawLine(px + kGripX, ly + line, px + kGripX + kGripLength, ly + line, kGripColor,
                          1.0f);
    }
}
