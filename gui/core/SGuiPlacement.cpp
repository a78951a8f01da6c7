/*
 * Saves where a window stands, and which of its cells are collapsed, as JSON text in a registry
 * value, and puts both back. Saving takes the edges of the placement's normal rectangle, so a
 * maximized window still records the place it returns to. Loading reads the edges as 64-bit
 * numbers, looks up the work area near them, fits the rectangle into that area, and only then
 * applies collapsed cells and maximizing. Saving, loading and resetting build their key through
 * one helper, so they meet at the same value.
 */
#include <algorithm>
#include <limits>

#include "core/desktop/SRegistry.h"
#include "core/formats/SJsonObj.h"
#include "graphics/GUID.h"
#include "gui/core/LayoutValues.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "platform/Focus.h"
#include "platform/WindowPosition.h"

namespace {

// Saved coordinates are kept within what a screen can hold.
constexpr int64_t kMaxCoordinate = 32767;

// An application "A" with the sub key "B" gives Software\A\B.
SString GetPlacementKey(const char* applicationKey, const char* subKey) {
    SString key("Software\\");
    key += applicationKey;
    key += "\\";
    key += subKey;
    return key;
}

// The distance from start to end (end >= start), at most what 64 bits hold.
int64_t Span(int64_t start, int64_t end) {
    // Edges near opposite ends of the 64-bit range lie further apart than int64_t can hold. The
    // builtin reports that overflow, and the largest value takes its place for FitSpan to cut
    // down.
    int64_t span = 0;
    return __builtin_sub_overflow(end, start, &span) ? std::numeric_limits<int64_t>::max() : span;
}

// One axis of a saved rectangle fitted into the work area's span along it.
void FitSpan(int64_t start, int64_t length, int areaStart, int areaLength, int& outStart,
             int& outLength) {
    if (areaLength <= 0) {
        // An unknown work area takes the rectangle as saved.
        outStart = int(std::clamp(start, -kMaxCoordinate, kMaxCoordinate));
        outLength = int(std::clamp<int64_t>(length, 0, SGuiCell::kMaxSize));
        return;
    }
    // A length of 3000 against an area of 1920 fills the area from its start. Past this test the
    // length fits, so the upper bound below cannot fall before areaStart.
    if (length > areaLength) {
        outStart = areaStart;
        outLength = areaLength;
        return;
    }
    // With an area from 0 to 1920 and a length of 800, a start of 1500 becomes 1120 and a start of
    // -50 becomes 0. The size is kept and only the position moves.
    start = std::max<int64_t>(start, areaStart);
    start = std::min<int64_t>(start, int64_t(areaStart) + areaLength - length);
    outStart = int(start);
    outLength = int(length);
}

} // namespace

REC2 FitSavedRect(int64_t left, int64_t top, int64_t right, int64_t bottom, const REC2& workArea,
                  VEC2 minimumSize) {
    // A rectangle turned inside out takes the least size.
    const int64_t width = right < left ? minimumSize.x : Span(left, right);
    const int64_t height = bottom < top ? minimumSize.y : Span(top, bottom);
    // One empty side makes the whole area unknown, so that a rectangle is not fitted along one
    // axis and left free along the other.
    const bool known = workArea.w > 0 && workArea.h > 0;
    REC2 fitted;
    FitSpan(left, width, workArea.x, known ? workArea.w : 0, fitted.x, fitted.w);
    FitSpan(top, height, workArea.y, known ? workArea.h : 0, fitted.y, fitted.h);
    return fitted;
}

bool SGui::SavePlacement(const char* applicationKey, const char* subKey, const char* valueName) {
    if (!handle) return false;
    platform::WINDOWPLACEMENT placement;
    platform::GetWindowPlacement(handle, placement);
    const WINDOWRECT& normal = placement.normal;
    SJsonObj saved;
    saved.SetString("desktop", FormatGuid(GetVirtualDesktopId()).c_str());
    saved.SetInt("left", normal.x);
    saved.SetInt("top", normal.y);
    saved.SetInt("right", normal.x + normal.width);
    saved.SetInt("bottom", normal.y + normal.height);
    saved.SetBool("visible", shown);
    saved.SetBool("minimized", placement.minimized);
    saved.SetBool("maximized", placement.maximized);
    rootCell.SaveCollapsed(saved.GetObj("root"));
    SRegistry registry;
    return registry.SetString(HKEY_CURRENT_USER, GetPlacementKey(applicationKey, subKey).GetText(),
                              valueName, saved.ToString(0).GetText());
}

bool SGui::LoadPlacement(const char* applicationKey, const char* subKey, const char* valueName) {
    if (!handle) return false;
    SRegistry registry;
    const SString text =
        registry.GetString(GetPlacementKey(applicationKey, subKey).GetText(), valueName);
    SJsonObj saved;
    if (text.GetFirstChar() != '{' || !saved.Parse(text.GetText(), nullptr)) return false;

    const int64_t left = ReadLayoutInt(&saved, "left"), top = ReadLayoutInt(&saved, "top");
    const int64_t right = ReadLayoutInt(&saved, "right"), bottom = ReadLayoutInt(&saved, "bottom");
    // This rectangle serves only to find the work area. The edges go to FitSavedRect as they were
    // read.
    const WINDOWRECT near{int(std::clamp(left, -kMaxCoordinate, kMaxCoordinate)),
                          int(std::clamp(top, -kMaxCoordinate, kMaxCoordinate)),
                          int(std::clamp<int64_t>(right - left, 1, SGuiCell::kMaxSize)),
                          int(std::clamp<int64_t>(bottom - top, 1, SGuiCell::kMaxSize))};
    WINDOWRECT area;
    REC2 workArea;
    if (platform::GetWorkAreaNear(near, area)) workArea = {area.x, area.y, area.width, area.height};
    REC2 fitted = FitSavedRect(left, top, right, bottom, workArea, GetMinTrackSize());
    // Both style bits are needed for sizing by the user. Without them only the size is replaced,
    // and the fitted position stays.
    if (!(style & kStyleBorder) || !(style & kStyleResizable)) {
        // A window the user cannot size keeps its own size.
        WINDOWRECT own;
        if (!platform::GetWindowRect(handle, own)) own = {};
        fitted.w = own.width;
        fitted.h = own.height;
    }
    platform::SetWindowPlacement(handle, {fitted.x, fitted.y, fitted.w, fitted.h});

    // The layout is recomputed after the collapse states are read, since they change the room the
    // cells get. A text without a "root" object skips both steps.
    if (SJsonObj* root = SJsonItem::AsObj(saved.Get("root"))) {
        rootCell.LoadCollapsed(root);
        LayoutCells(nullptr, /*recompute=*/true);
    }
    // Maximizing comes after the rectangle is set, so that this rectangle is the one the window
    // returns to when restored.
    if (saved.GetBool("maximized")) {
        if (shown) {
            platform::ShowWindow(handle, platform::SW_MAXIMIZE);
        } else {
            // The flag is already true when the show calls run. The window is shown without
            // activation first, then maximized, laid out, and given the focus last.
            shown = true;
            platform::ShowWindow(handle, platform::SW_SHOWNOACTIVATE);
            platform::ShowWindow(handle, platform::SW_MAXIMIZE);
            LayoutCells(nullptr, /*recompute=*/true);
            platform::SetFocus(handle);
        }
    }
    return true;
}

bool ResetWindowPlacement(const char* applicationKey, const char* subKey, const char* valueName) {
    SRegistry registry;
    return registry.SetString(HKEY_CURRENT_USER, GetPlacementKey(applicationKey, subKey).GetText(),
                              valueName, "");
}
