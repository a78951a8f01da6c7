/*
 * Paints the editing marks over a scene that is already drawn: outlines, paths, grids, the camera
 * frame, the selection, drag ghosts and the overview panel. DrawMarks is the main entry and its
 * call order is the layering, so a later step covers an earlier one; editMode, the drag flags and
 * the draw parameters choose the steps. DrawSelectedObject is a separate entry for one selected
 * item. Positions kept in scene pixels go through SceneToView, which scales, truncates, then
 * subtracts camera and pan. Painting also changes state: the walking preview moves on by the
 * elapsed time, a selected path may be rebuilt, and the stills hint keeps its picture.
 */
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/Numbers.h"
#include "core/time/Clock.h"
#include "editors/scene/PGuiScene.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "graphics/SSpline.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "shell/PPageAsset.h"

// The editor's marks over a drawn scene: what the author edits and the game
// does not draw.

namespace {
constexpr uint32_t kMarkColor = 0xF8F8F8;
constexpr uint32_t kLockedColor = 0x808080;
constexpr uint32_t kGreen = 0x22C028;
constexpr uint32_t kOrange = 0x0080FF;
constexpr uint32_t kRed = 0x0020E0;
constexpr uint32_t kYellow = 0x00E0E0;
constexpr uint32_t kBlue = 0x975E36;
constexpr uint32_t kLockedSelection = 0x00E00080;
constexpr uint32_t kDark = 0x080808;
constexpr uint32_t kCaptionColor = 0x40FFFFFF;
constexpr uint32_t kShadeColor = 0x600020E0;
// DrawShotMark puts this in the top byte after kAlphaMask has cleared it, so kOrange 0x0080FF
// becomes 0x600080FF.
constexpr uint32_t kFadedShot = 0x60000000;
constexpr uint32_t kAlphaMask = 0x00FFFFFF;
constexpr uint32_t kWarningColor = 0xC0FFFFFF;
constexpr uint32_t kPanelColor = 0x3C3C3C;
constexpr uint32_t kTrackColor = 0x282828;
constexpr uint32_t kThumbColor = 0x91603D;
constexpr uint32_t kSelectedShade = 0x60000000;
constexpr uint32_t kSelectedPath = 0xFF808080;
constexpr int kOpaque = 255;
constexpr int kStillsHintPicture = 168;
constexpr float kTickHalf = 5.0f;
constexpr float kHalfTurn = 180.0f;
constexpr int kCapHalf = 5;
constexpr int kCapHeight = 2;
constexpr int kCaptionHeight = 18;
constexpr int kNameFlags = 0x101;
constexpr int kZoomFlags = 0x120;
constexpr int kWarningFlags = 0x211;
constexpr int kDigitFlags = 17;
constexpr int kSpotNameFlags = 0x100;
constexpr int kCentreAlignment = 1;
constexpr int kBokehRadius = 10;
constexpr int kWallHandle = 6;
constexpr int kCornerSquare = 8;
constexpr int kSpotRadius = 5;
constexpr int kLastSpotRadius = 11;
constexpr int kKnotRadius = 3;
constexpr int kSpotNameGap = 11;
constexpr int kCrossHalf = 3;
constexpr int kChevronSpacing = 16;
constexpr float kChevronLength = 6.0f;
constexpr int kArrowLength = 20;
constexpr int kBandRadius = 10;
constexpr int kBrushRadius = 20;
constexpr int kRoundRadius = 4;
constexpr int kTabTextDrop = 16;
// In scene pixels on each side of the origin. It is a multiple of 16, so the ends of the lattice
// fall on cell lines.
constexpr float kCanvasHalf = 16384.0f;
constexpr float kPercent = 100.0f;
constexpr float kNoZoom = 1e-7f;
constexpr float kPi = 3.14159265f;
constexpr int kLargestDigit = 9;
// A spot with this name counts as unnamed: DrawPathOverlay writes no label for it and may colour
// it as plain.
constexpr const char* kPlainSpotName = "SPOT";
constexpr const char* kLabelFontName = "Segoe UI";
constexpr float kLabelFontSize = 80.0f;
constexpr const char* kTooSmall = "THE BACKGROUND IMAGE IS TOO SMALL";

// The side is 2 * radius + 1 so that x, y is the middle pixel: radius 5 at x = 100 covers 95 to
// 105.
void FillCircle(SGpu& gpu, int x, int y, int radius, uint32_t color) {
    gpu.FillRoundRect(REC2{x - radius, y - radius, 2 * radius + 1, 2 * radius + 1}, radius, radius,
                      color);
}

// The sides stop at 0 instead of going negative: a 10 by 3 rectangle inset by 2 becomes 6 by 0.
// The corner still moves by the full amount.
REC2 Inset(const REC2& rect, int by) {
    return REC2{rect.x + by, rect.y + by, std::max(0, rect.w - 2 * by),
                std::max(0, rect.h - 2 * by)};
}

// Tests against a view with its corner at 0, 0. Touching does not count: a rectangle at x = -10
// with width 10 ends at 0 and is off the view.
bool Intersects(const REC2& rect, int w, int h) {
    return rect.x < w && rect.y < h && rect.x + rect.w > 0 && rect.y + rect.h > 0;
}

// Leading digits, as atol reads them.
long ReadFlagDigit(const SString& flag) {
    // Text without leading digits gives 0, the same as a real "0", so the caller has to test for
    // an empty flag itself.
    return std::atol(flag.GetText());
}

} // namespace

// Both factors apply to scene positions. Code that uses sceneScale alone, such as the path arrows,
// leaves the camera zoom out on purpose of size, not of place.
float PGuiScene::GetViewScale() const {
    return cameraZoom * sceneScale;
}

// Truncation comes before the subtraction, so moving the camera shifts all marks by whole pixels
// and never changes the distances between them. With scale 0.5, x = 101, camera 10 and pan 0 the
// result is 50 - 10 = 40. The subtraction runs in 64 bits because camera and pan could carry an
// int past its range.
VEC2 PGuiScene::SceneToView(int x, int y) const {
    const float s = GetViewScale();
    return VEC2{SaturateToInt(int64_t(TruncateToInt(float(x) * s)) - cameraX - panX),
                SaturateToInt(int64_t(TruncateToInt(float(y) * s)) - cameraY - panY)};
}

void PGuiScene::DrawMarks(SGpu& gpu, const SCENE_DRAW_PARAMS& params) {
    const VEC2 area = GetHost().GetViewSize();
    const float cellPx = float(kCellSize) * GetViewScale();
    // At most one of grid and path is set, as editMode has one value; either may still be null
    // when its mode has no item, and the steps below then drop out.
    _PItem* grid = editMode == kModeGrid ? gridItem : nullptr;
    _PItem* path = editMode == kModePath ? pathItem : nullptr;
    const int stills = params.hideMarks ? 0 : DrawItemMarks(gpu);
    // The path goes down before the selection and drag marks, so those stay readable on top of it.
    if (path) DrawPathOverlay(gpu, *path, params);
    if (grid) {
        DrawGridLines(gpu, area, cellPx);
        DrawGridCells(gpu, *grid, cellPx, area);
    }
    if (editMode == kModeScene && !params.hideMarks) DrawCameraFrame(gpu, area);
    // While a move or resize runs, DrawDragFeedback shows ghosts in place of these marks. The
    // count test is also a precondition: DrawSelectionMarks reads selection[0] without checking.
    if (selection.GetCount() && !resizeActive && !moveActive &&
        (editMode == kModeScene || editMode == kModeStill) && !params.hideMarks)
        DrawSelectionMarks(gpu);
    if (grid) DrawPenAndDepth(gpu, *grid, params);
    DrawDragFeedback(gpu, params);
    if (editMode == kModeScene && !params.offscreen) DrawOverviewPanel(gpu);
    if (editMode == kModeStill && stills == 0 && !params.offscreen) DrawStillsHint(gpu);
    // One side being too small is enough: a scene of 1920 by 700 under a game of 1280 by 720
    // brings the warning up.
    if (!params.offscreen && (sceneWidth < gameWidth || sceneHeight < gameHeight)) {
        // The font is lent to the gpu for this one text and put back, since other drawing reads
        // gpu.font. Without a labelFont the text uses the font already set.
        SFont* previous = gpu.font;
        if (labelFont) gpu.font = labelFont.get();
        gpu.DrawText(kTooSmall, REC2{0, 0, area.x, area.y}, kWarningColor, kWarningFlags, -1);
        gpu.font = previous;
    }
}

// The hidden rendering pages never show the warning: only the shown view makes its font.
void PGuiScene::SetPage(SGuiPage* page) {
    SGuiBase::SetPage(page);
    const auto* asset = dynamic_cast<const PPageAsset*>(page);
    // The font is made once and kept over later page changes. A page that is no PPageAsset, null
    // included, also gets it, because the cast then yields null and the instance test is skipped.
    if (labelFont || (asset && asset->instance != PPageAsset::kShownInstance)) return;
    labelFont = std::make_unique<SFont>();
    labelFont->Create(kLabelFontName, kLabelFontSize, 0);
}

// Steps 1 and 2: outlines of objects and stills, then doors, walls, bokehs and
// shots of scene editing.
int PGuiScene::DrawItemMarks(SGpu& gpu) {
    // The count goes back to DrawMarks, which shows the stills hint when it is 0. In scene editing
    // it stays 0.
    int stills = 0;
    for (int i = 0; i < items.GetCount(); i++) {
        const _PItem* item = items[i];
        if (editMode == kModeScene && item->kind == kKindObject) {
            // The elevator line does not depend on the lock or visibility tests that follow, so a
            // hidden or locked object still shows it.
            if (!gridItem && !item->hud && item->elevator != 0) DrawElevatorMark(gpu, *item);
            if (!item->ideLocked && item->ideVisible)
                gpu.DrawRect(item->GetBounds(), kMarkColor, 1.0f);
        }
        if (editMode == kModeStill && item->kind == kKindStill) {
            if (item->elevator != 0) DrawStillElevator(gpu, *item);
            // GetRect and GetBounds already give view rectangles and go straight to the gpu,
            // unlike x, y, x2 and y2, which need SceneToView first.
            const REC2 rect = item->GetRect(nullptr);
            gpu.DrawRect(rect, kMarkColor, 1.0f);
            gpu.DrawRect(Inset(rect, 1), kMarkColor, 1.0f);
            stills++;
        }
    }
    if (editMode != kModeScene) return stills;
    // One selected shot anywhere in the selection is enough to fade the shots drawn as plain
    // frames; see DrawShotMark.
    bool shotSelected = false;
    for (int i = 0; i < selection.GetCount(); i++)
        shotSelected = shotSelected || selection[i]->kind == kKindShot;
    // The kind is the outer loop so that the layers are fixed: doors lie under walls, walls under
    // bokehs and shots on top, whatever the order in items.
    for (const int kind : {kKindDoor, kKindWall, kKindBokeh, kKindShot})
        for (int i = 0; i < items.GetCount(); i++) {
            const _PItem* item = items[i];
            const bool selected = IsSelected(item);
            // Selecting a hidden item brings its mark back, so that it can be seen while it is
            // worked on.
            if (item->kind != kind || !(item->ideVisible || selected)) continue;
            const uint32_t plain = item->ideLocked ? kLockedColor : kMarkColor;
            const uint32_t line = item->ideLocked ? kLockedColor : kGreen;
            const float width = item->ideLocked ? 1.0f : 2.0f;
            if (kind == kKindWall) {
                gpu.DrawLinePoints(SceneToView(item->x, item->y), SceneToView(item->x2, item->y2),
                                   line, width);
            } else if (kind == kKindBokeh) {
                gpu.DrawDiamond(SceneToView(item->x, item->y),
                                TruncateToInt(float(kBokehRadius) * GetViewScale()), line, width);
            } else if (kind == kKindDoor) {
                const REC2 rect = item->GetRect(nullptr);
                // A selected door keeps just its name here; its frame is left to
                // DrawSelectionMarks.
                if (!selected) {
                    gpu.DrawRect(rect, plain, 1.0f);
                    gpu.FillRect(REC2{rect.x, rect.y, rect.w, std::min(rect.h, kCaptionHeight)},
                                 kCaptionColor);
                }
                gpu.DrawText(item->name.GetText(), rect, plain, kNameFlags, -1);
            } else {
                DrawShotMark(gpu, *item, shotSelected);
            }
        }
    return stills;
}

// A line from the object's point down its elevator, ended by a tick across it.
void PGuiScene::DrawElevatorMark(SGpu& gpu, const _PItem& object) {
    const VEC2 p = object.GetAbsolutePosition();
    // The elevation is a length in scene pixels, added to the point before SceneToView, so the
    // line grows with the zoom while the tick keeps its size.
    const int d = GetElevation(&object, p);
    const float a = float(object.angle) * kPi / kHalfTurn;
    // Angle 0 takes the plain integer path straight down. For a turned object the direction is
    // (-sin a, cos a): with d = 50 and 90 degrees the end lies 50 pixels to the left of the point.
    const bool turned = object.elevatorRotation && object.angle != 0;
    const VEC2 end = turned ? VEC2{p.x - TruncateToInt(float(d) * std::sin(a)),
                                   p.y + TruncateToInt(float(d) * std::cos(a))}
                            : VEC2{p.x, p.y + d};
    const VEC2 from = SceneToView(p.x, p.y);
    const VEC2 to = SceneToView(end.x, end.y);
    gpu.DrawLinePoints(from, to, kMarkColor, 2.0f);
    // The tick runs along (cos a, sin a), at right angles to the line. It is computed in view
    // pixels, five to each side, so zoom does not change it.
    const float tx = object.elevatorRotation ? kTickHalf * std::cos(a) : kTickHalf;
    const float ty = object.elevatorRotation ? kTickHalf * std::sin(a) : 0.0f;
    // Adding a half and taking the floor rounds the same way on both sides of zero, so the tick
    // keeps its shape when it lies left of or above the view.
    auto round = [](float v) { return int(std::floor(v + 0.5f)); };
    gpu.DrawLine(round(float(to.x) - tx), round(float(to.y) - ty), round(float(to.x) + tx),
                 round(float(to.y) + ty), kMarkColor, 2.0f);
}

// A bar over the still's elevator below or above its foot, capped at the
// elevated end.
void PGuiScene::DrawStillElevator(SGpu& gpu, const _PItem& still) {
    const float s = GetViewScale();
    // The sums and the sign change below run in 64 bits, so extreme positions or elevators do not
    // overflow an int.
    const int64_t e = still.elevator;
    const int64_t bottom = int64_t(still.y) + still.height;
    // The bar runs from the smaller y whichever sign the elevator has. With y = 100, height 200
    // and elevator -50, the foot is at 300, low is 250 and span is 50; with +50 it runs from 300
    // to 350.
    const int64_t low = std::min(bottom, bottom + e);
    const int64_t span = e < 0 ? -e : e;
    const int top = TruncateToInt(float(low) * s) - cameraY - panY;
    // The length is the difference of the two truncated ends, not the scaled span, so the bar ends
    // on the same pixel that the end point itself scales to.
    const int length =
        std::abs(TruncateToInt(float(low + span) * s) - TruncateToInt(float(low) * s));
    const int cx = TruncateToInt(float(int64_t(still.x) + still.width / 2) * s) - cameraX - panX;
    gpu.FillRect(REC2{cx - 1, top, 2, length}, kMarkColor);
    // The cap marks the end away from the foot: the lower one for a positive elevator, the upper
    // one for a negative. At the lower end it is moved up by its height to stay within the bar.
    const int capTop = e > 0 ? top + length - kCapHeight : top;
    gpu.FillRect(REC2{cx - kCapHalf, capTop, 2 * kCapHalf, kCapHeight}, kMarkColor);
}

void PGuiScene::DrawShotMark(SGpu& gpu, const _PItem& shot, bool shotSelected) {
    // There are two looks: a shot that is the whole selection gets a full frame with thirds,
    // centre cross and zoom text, and other shots get an outline with a caption bar.
    uint32_t color = shot.ideLocked ? kLockedColor : kOrange;
    REC2 rect = shot.GetRect(nullptr);
    if (selection.GetCount() == 1 && selection[0] == &shot) {
        if (resizeActive) {
            REC2 ghost = resizeGhost;
            // The height follows from the width, whatever height the drag has given the ghost, so
            // the shot keeps the game's shape: 320 wide at an aspect of 2 gives 160.
            ghost.h = TruncateToInt(float(ghost.w) / gameAspect);
            rect = SceneToViewRect(ghost);
        }
        const int x0 = rect.x;
        const int y0 = rect.y;
        const int w = rect.w;
        const int h = rect.h;
        // The last pixel inside the rectangle. The second line of each pair of thirds is measured
        // back from it, which keeps the pair symmetrical: for w = 300 they stand at x0 + 100 and
        // x0 + 199.
        const int x1 = x0 + w - 1;
        const int y1 = y0 + h - 1;
        const int lines[][4] = {
            {x0, y0, x0, y1},
            {x1, y0, x1, y1},
            {x0, y1, x1, y1},
            {x0, y0, x1, y0},
            {x0, y0 + h / 3, x1, y0 + h / 3},
            {x0, y1 - h / 3, x1, y1 - h / 3},
            {x0 + w / 3, y0, x0 + w / 3, y1},
            {x1 - w / 3, y0, x1 - w / 3, y1},
            {x0 + w / 2 - kCrossHalf, y0 + h / 2, x0 + w / 2 + kCrossHalf, y0 + h / 2},
            {x0 + w / 2, y0 + h / 2 - kCrossHalf, x0 + w / 2, y0 + h / 2 + kCrossHalf}};
        for (const auto& l : lines)
            gpu.DrawLine(l[0], l[1], l[2], l[3], color, 1.0f);
        gpu.DrawText(shot.name.GetText(), rect, color, kNameFlags, -1);
        gpu.DrawText(GetShotZoomText(shot).GetText(), Inset(rect, 2), color, kZoomFlags, -1);
        return;
    }
    if (shotSelected) color = (color & kAlphaMask) | kFadedShot;
    gpu.DrawRect(REC2{rect.x, rect.y, std::max(0, rect.w - 1), std::max(0, rect.h - 1)}, color,
                 1.0f);
    gpu.FillRect(REC2{rect.x, rect.y, rect.w, std::min(rect.h, kCaptionHeight)}, kCaptionColor);
    gpu.DrawText(shot.name.GetText(), rect, color, kNameFlags, -1);
}

// A game without width, or a shot without one, shows the shot at 100 %.
SString PGuiScene::GetShotZoomText(const _PItem& shot) const {
    // The zoom is the inverse of the shot's share of the game width, because a smaller shot is
    // enlarged more: 640 of 1280 gives 200%, 960 of 1280 gives 133% after truncation.
    const float z = gameWidth > 0 ? float(shot.width) / float(gameWidth) : 0.0f;
    const int percent = std::fabs(z) < kNoZoom ? int(kPercent) : TruncateToInt(kPercent / z);
    return SString(percent) + "%";
}

// Step 3: the path being edited with its spline, segments, arrows and spots.
void PGuiScene::DrawPathOverlay(SGpu& gpu, _PItem& object, const SCENE_DRAW_PARAMS& params) {
    const SSpline& spline = object.pathSpline;
    const int arrow = TruncateToInt(sceneScale * float(kArrowLength));
    // The preview is drawn first, so the object lies under its own path. The step it returns
    // selects the segment to highlight below; outside real time it is null and no segment is
    // highlighted.
    const SPLINE_STEP* reached =
        GetHost().IsRealTime() ? DrawWalkingPreview(gpu, object, params) : nullptr;
    // The curve appears when the current path's spline setting is above 0. The straight segments
    // between spots are drawn either way and lie over it.
    if (object.pathInfo[size_t(object.currentPath)].spline > 0 && spline.steps.GetCount() > 2) {
        for (int i = 1; i < spline.steps.GetCount(); i++) {
            const VEC3F& a = spline.steps[i - 1].position;
            const VEC3F& b = spline.steps[i].position;
            gpu.DrawLinePoints(SceneToView(TruncateToInt(a.x), TruncateToInt(a.y)),
                               SceneToView(TruncateToInt(b.x), TruncateToInt(b.y)), kBlue, 1.25f);
        }
        for (int i = 0; i < spline.marks.GetCount(); i++) {
            const VEC2 knot =
                SceneToView(TruncateToInt(spline.marks[i].x), TruncateToInt(spline.marks[i].y));
            FillCircle(gpu, knot.x, knot.y, kKnotRadius, kBlue);
        }
    }
    const SArray<_PSpot*>& spots = object.paths[size_t(object.currentPath)];
    for (int i = 1; spots.GetCount() >= 2 && i < spots.GetCount(); i++) {
        const VEC2 a = SceneToView(spots[i - 1]->x, spots[i - 1]->y);
        const VEC2 b = SceneToView(spots[i]->x, spots[i]->y);
        // Segment i joins spots i - 1 and i, so a reached index of 0 colours the line from spot 0
        // to spot 1.
        gpu.DrawLinePoints(a, b, reached && reached->index == i - 1 ? kOrange : kGreen, 1.25f);
        const int dx = b.x - a.x;
        const int dy = b.y - a.y;
        // With dx as the first argument the angle counts from the downward axis: 0 points down the
        // view and a quarter turn points right. Two spots on the same pixel get 0.
        const float angle = dx == 0 && dy == 0 ? 0.0f : std::atan2(float(dx), float(dy));
        gpu.FillArrowHead((a.x + b.x) / 2, (a.y + b.y) / 2, arrow, angle, kDark);
    }
    // Names come in a pass of their own before the circles, so a long name cannot cover a
    // neighbouring spot.
    for (int i = 0; i < spots.GetCount(); i++) {
        const _PSpot* spot = spots[i];
        if (spot->name.Equals(kPlainSpotName)) continue;
        const VEC2 at = SceneToView(spot->x, spot->y);
        // Half the measured width centres the name under its spot. Without a font nothing can be
        // measured, so the width stays 0.
        int width = 0;
        if (gpu.font) {
            const REC2 box =
                gpu.MeasureTextBox(spot->name.GetText(), REC2{0, 0, 0, 0}, kSpotNameFlags, -1);
            width = box.w;
        }
        gpu.DrawText(spot->name.GetText(), REC2{at.x - width / 2, at.y + kSpotNameGap, 0, 0},
                     spot->selected ? kMarkColor : kRed, kSpotNameFlags, -1);
    }
    for (int i = 0; i < spots.GetCount(); i++) {
        const _PSpot* spot = spots[i];
        // A spot is plain when it has the default name and no speed, pause or zoom of its own. Red
        // therefore tells the author that a spot carries settings, unless the selection colour
        // hides it.
        const bool plain = spot->name.Equals(kPlainSpotName) && spot->speed == 0 &&
                           spot->pause == 0 && spot->zoom == 0;
        const uint32_t color = spot->selected ? kMarkColor : plain ? kGreen : kRed;
        const VEC2 at = SceneToView(spot->x, spot->y);
        FillCircle(gpu, at.x, at.y, kSpotRadius, color);
        // The ring marks the end of the path; a path with a single spot has it on that spot.
        if (i == spots.GetCount() - 1)
            gpu.DrawEllipse(at, kLastSpotRadius, kLastSpotRadius, color, 1.0f);
    }
}

// The speed at the preview's distance, between the samples around it, moves
// the distance on by the time since the last paint.
const SPLINE_STEP* PGuiScene::DrawWalkingPreview(SGpu& gpu, _PItem& object,
                                                 const SCENE_DRAW_PARAMS& params) {
    const float now = GetTime();
    // The elapsed time is taken on each paint, so the walking speed does not depend on how often
    // the view is painted.
    const float elapsed = now - previewTime;
    previewTime = now;
    const SSpline& spline = object.pathSpline;
    const SArray<SPLINE_STEP>& steps = spline.steps;
    float speed = 0;
    if (steps.GetCount() > 0) {
        const float d = std::max(previewDistance, 0.0f);
        // After the loop, next is the first step lying beyond d. The search starts at 1 so that a
        // step before it always exists.
        int next = 1;
        while (next < steps.GetCount() && steps[next].distance <= d)
            next++;
        if (d >= spline.length || next >= steps.GetCount()) {
            // The z of a step's position holds the speed there, not a height. At or past the end
            // the last step's speed applies.
            speed = steps[steps.GetCount() - 1].position.z;
        } else {
            const SPLINE_STEP& a = steps[next - 1];
            const SPLINE_STEP& b = steps[next];
            const float gap = b.distance - a.distance;
            // The speed is blended by distance: between 2 at distance 0 and 4 at distance 100, d =
            // 25 gives 2.5. The gap test avoids dividing by zero, and the clamp covers a first
            // step that starts beyond d.
            const float t = gap > 0 ? std::clamp((d - a.distance) / gap, 0.0f, 1.0f) : 0.0f;
            speed = a.position.z + (b.position.z - a.position.z) * t;
        }
    }
    // With no steps the speed is 0 and the preview stands still.
    previewDistance += elapsed * speed;
    const SPLINE_STEP* reached = nullptr;
    const VEC3F point = spline.GetPointAt(previewDistance, &reached);
    const VEC2 at{TruncateToInt(point.x), TruncateToInt(point.y)};
    // Passing the point makes GetRect place the object there instead of at its own position, so
    // the item itself is not moved by the preview.
    const REC2 rect = object.GetRect(&at);
    bool additive = false;
    SShader* effect = GetItemEffect(object, params.noEffects, additive);
    gpu.DrawSurface(object.surface, &rect, SGpu::kPlaceStretch, nullptr, kOpaque, additive, 0,
                    nullptr, effect, SGpu::kAnyTarget);
    // The reset comes after the drawing, so the next paint starts again near the beginning. The
    // overshoot is dropped, not carried into the new round.
    if (previewDistance > spline.length) previewDistance = 0;
    return reached;
}

void PGuiScene::DrawSelectedObject(SGpu& gpu, _PItem& item) {
    bool spots = false;
    bool cells = false;
    // All paths and grids are searched, not just the current ones. An object with spots but no
    // cells at all shows its path; anything else goes to DrawSelectedGrid, which ignores items
    // that are not objects.
    for (int k = 0; k < kPathCount; k++)
        spots = spots || item.paths[size_t(k)].GetCount() > 0;
    for (int k = 0; k < kGridCount; k++)
        cells = cells || item.grids[size_t(k)].GetCount() > 0;
    if (item.kind == kKindObject && spots && !cells)
        DrawSelectedPath(gpu, item);
    else
        DrawSelectedGrid(gpu, item, float(kCellSize) * GetViewScale());
}

// The selected object's cells shaded where they are on the view, and its bridges.
void PGuiScene::DrawSelectedGrid(SGpu& gpu, const _PItem& item, float cellPx) {
    if (item.kind != kKindObject) return;
    const VEC2 area = GetHost().GetViewSize();
    const float gx = float(cameraX + panX);
    const float gy = float(cameraY + panY);
    const SArray<_PCell*>& cells = item.grids[size_t(item.currentGrid)];
    for (int i = 0; i < cells.GetCount(); i++) {
        const _PCell* cell = cells[i];
        const float x = float(cell->col) * cellPx - gx;
        const float y = float(cell->row) * cellPx - gy;
        // The width is the difference of two truncated edges, so neighbours meet without gap or
        // overlap, which would show in the shade. With cellPx = 10.5 and no camera offset, column
        // 1 covers 10 to 21 and column 2 covers 21 to 31.
        const REC2 square{TruncateToInt(x), TruncateToInt(y),
                          TruncateToInt(x + cellPx) - TruncateToInt(x),
                          TruncateToInt(y + cellPx) - TruncateToInt(y)};
        if (Intersects(square, area.x, area.y)) gpu.FillRect(square, kSelectedShade);
        // Bridges are drawn even when the cell's square is off the view, since the line may still
        // cross it.
        const VEC2 from{TruncateToInt(x + cellPx / 2), TruncateToInt(y + cellPx / 2)};
        for (int b = 0; b < cell->bridges.GetCount(); b++) {
            const _PCell* to = cell->bridges[b];
            gpu.DrawLinePoints(
                from,
                VEC2{TruncateToInt(float(to->col) * cellPx + cellPx / 2) - cameraX - panX,
                     TruncateToInt(float(to->row) * cellPx + cellPx / 2) - cameraY - panY},
                kSelectedShade, 2.0f);
        }
    }
}

// The selected object's current path as its spline, made again when its spots
// changed.
void PGuiScene::DrawSelectedPath(SGpu& gpu, _PItem& item) {
    if (item.kind != kKindObject || item.paths[size_t(item.currentPath)].GetCount() < 2) return;
    if (item.paths[size_t(item.currentPath)].GetCount() != item.pathSpline.steps.GetCount())
        item.RebuildPath();
    // The spline is read after the possible rebuild, so the loops below work on the new steps and
    // marks.
    const SSpline& spline = item.pathSpline;
    if (spline.steps.GetCount() < 2) return;
    for (int i = 1; i < spline.steps.GetCount(); i++) {
        const VEC3F& a = spline.steps[i - 1].position;
        const VEC3F& b = spline.steps[i].position;
        gpu.DrawLinePoints(SceneToView(TruncateToInt(a.x), TruncateToInt(a.y)),
                           SceneToView(TruncateToInt(b.x), TruncateToInt(b.y)), kSelectedPath,
                           2.0f);
    }
    for (int i = 0; i < spline.marks.GetCount(); i++) {
        const VEC2 knot =
            SceneToView(TruncateToInt(spline.marks[i].x), TruncateToInt(spline.marks[i].y));
        FillCircle(gpu, knot.x, knot.y, kKnotRadius, kSelectedPath);
    }
}

void PGuiScene::DrawStillsHint(SGpu& gpu) {
    // The picture is created through a particular SGpu, so it is made again when another one
    // draws, and kept while the same one does.
    if (stillsHintGpu != &gpu) {
        stillsHint = gpu.CreateSurfaceFromResource(kStillsHintPicture);
        stillsHintGpu = &gpu;
    }
    const float s = GetViewScale();
    // The whole scene's rectangle on the view. The hint is centred in it and so moves with camera,
    // pan and zoom.
    const REC2 background{-(cameraX + panX), -(cameraY + panY),
                          std::max(TruncateToInt(float(sceneWidth) * s), 0),
                          std::max(TruncateToInt(float(sceneHeight) * s), 0)};
    gpu.DrawSurface(stillsHint, &background, SGpu::kPlaceCentre, nullptr, kOpaque, false, 0,
                    nullptr, nullptr, SGpu::kAnyTarget);
}

// Step 4: the lattice of cells through the multiples of 16 scene pixels.
void PGuiScene::DrawGridLines(SGpu& gpu, VEC2 area, float cellPx) {
    // Below one pixel the lines would merge into a solid fill, and a cellPx of 0 would keep the
    // loops from ever advancing.
    if (cellPx < 1.0f) return;
    const float s = GetViewScale();
    const int lo = TruncateToInt(-kCanvasHalf * s);
    const int hi = TruncateToInt(kCanvasHalf * s);
    const float x0 = float(lo - panX - cameraX);
    const float x1 = float(hi - panX - cameraX);
    const float y0 = float(lo - panY - cameraY);
    const float y1 = float(hi - panY - cameraY);
    // The phase lines the first stroke up with the lattice. With an origin of 20 and cellPx = 16
    // the remainder is 4 and phx is 12, so the loop starts at -4, where scene pixel 16 lies.
    const float phx = cellPx - std::fmod(float(cameraX + panX), cellPx);
    const float phy = cellPx - std::fmod(float(cameraY + panY), cellPx);
    // Starting at the larger of the canvas edge and the first lattice line skips everything left
    // of the view; the end is bounded likewise by canvas and view, with some slack.
    for (float x = std::max(x0, phx - cellPx); x < x1 + phx + cellPx && x < float(area.x) + phx;
         x += cellPx)
        gpu.DrawLine(int(x), int(y0), int(x), int(y1 + phy + cellPx), kDark, 1.0f);
    for (float y = std::max(y0, phy - cellPx); y < y1 + phy + cellPx && y < float(area.y) + phy;
         y += cellPx)
        gpu.DrawLine(int(x0), int(y), int(x1 + phx + cellPx), int(y), kDark, 1.0f);
}

// The rows that can reach the view are found by bisection; the other cells are
// reached through the places of the cells with lines, in the grid's order.
void PGuiScene::DrawGridCells(SGpu& gpu, _PItem& object, float cellPx, VEC2 area) {
    const int g = object.currentGrid;
    const SArray<_PCell*>& cells = object.grids[size_t(g)];
    const int gx = cameraX + panX;
    const int gy = cameraY + panY;
    // The box is one pixel smaller than the cell and starts one pixel in, which leaves the grid
    // lines visible: at cellPx = 16 with no offset, column 2 has lines at 32 and 48 and a box from
    // 33, 15 wide.
    const int m = TruncateToInt(cellPx) - 1;
    auto square = [&](const _PCell* cell) {
        return REC2{TruncateToInt(float(cell->col) * cellPx) - gx + 1,
                    TruncateToInt(float(cell->row) * cellPx) - gy + 1, m, m};
    };
    auto centre = [&](const _PCell* cell) {
        return VEC2{TruncateToInt(float(cell->col) * cellPx + cellPx / 2) - gx,
                    TruncateToInt(float(cell->row) * cellPx + cellPx / 2) - gy};
    };
    auto drawCell = [&](const _PCell* cell) {
        const REC2 box = square(cell);
        const bool onView = Intersects(box, area.x, area.y);
        // Off the view, only a cell's bridge or link lines can cross it.
        if (!onView && !cell->HasLines()) return;
        if (onView) {
            // The first match wins: an event hides the colour for an enter position, and that
            // hides the plain or changed state.
            const uint32_t color = cell->event                 ? kOrange
                                   : !cell->enterPos.IsEmpty() ? kYellow
                                   : cell->IsPlain()           ? kGreen
                                                               : kRed;
            gpu.DrawRect(box, color, 1.0f);
            if (!cell->walkable) {
                gpu.DrawLine(box.x, box.y, box.x + m, box.y + m, kGreen, 1.0f);
                gpu.DrawLine(box.x + m, box.y, box.x, box.y + m, kGreen, 1.0f);
            }
        }
        const VEC2 from{box.x + m / 2, box.y + m / 2};
        for (int b = 0; b < cell->bridges.GetCount(); b++) {
            const VEC2 to = centre(cell->bridges[b]);
            gpu.DrawLinePoints(from, to, kGreen, 1.0f);
            // bridgeDirs runs parallel to bridges, entry for entry; a set entry means the bridge
            // is one-way.
            if (cell->bridgeDirs[b]) DrawChevrons(gpu, from, to);
        }
        DrawCellLinks(
            gpu, *cell,
            VEC2{box.x - 1 + TruncateToInt(cellPx / 2), box.y - 1 + TruncateToInt(cellPx / 2)});
        if (cell->selected && onView) gpu.FillRect(Inset(box, 2), kMarkColor);
    };
    // A row margin on both sides keeps rounding from losing a row at the edges.
    int64_t firstRow = INT32_MIN;
    // The full range stays in force below one pixel per cell. Otherwise, with gy = 100, a view 300
    // high and cellPx = 16, the rows run from 6 - 1 = 5 to 25 + 1 = 26.
    int64_t lastRow = INT32_MAX;
    if (cellPx >= 1.0f) {
        firstRow = int64_t(std::floor(double(gy) / double(cellPx))) - 1;
        lastRow = int64_t(std::floor(double(int64_t(gy) + area.y) / double(cellPx))) + 1;
        firstRow = std::max<int64_t>(firstRow, INT32_MIN);
        lastRow = std::min<int64_t>(lastRow, INT32_MAX);
    }
    int begin = 0;
    int end = 0;
    // The result is the half-open index range begin to end, as the loops below use it.
    object.FindRowRange(g, firstRow, lastRow, begin, end);
    const std::vector<VEC2>& lined = object.GetLinedPlaces(g);
    auto drawLined = [&](int from, int to) {
        for (const VEC2& place : lined) {
            // A place without a cell is skipped. Several cells may share one place and stand side
            // by side in the array, so the inner loop draws the whole run.
            const _PCell* first = object.FindCell(g, place.x, place.y);
            if (!first || first->row < from || first->row > to) continue;
            for (int i = object.FindCellIndex(first, g);
                 i < cells.GetCount() && cells[i]->col == place.x && cells[i]->row == place.y; i++)
                drawCell(cells[i]);
        }
    };
    // Cells above and below the row range can still send bridges or links across the view. The row
    // bands do not overlap, so cells inside the range are not drawn again, and the test keeps
    // firstRow - 1 within an int.
    if (firstRow > INT32_MIN) drawLined(INT32_MIN, int(firstRow - 1));
    bool hasFlag = false;
    for (int i = begin; i < end; i++) {
        // Remembering whether any flag was met spares the second pass on grids that have none.
        hasFlag = hasFlag || !cells[i]->flag.IsEmpty();
        drawCell(cells[i]);
    }
    if (lastRow < INT32_MAX) drawLined(int(lastRow + 1), INT32_MAX);
    // Digits get a second pass so that no later cell's box, fill or line covers them. They appear
    // at a sceneScale of exactly 1, whatever the camera zoom.
    if (sceneScale != 1.0f || !hasFlag || !gpu.font) return;
    for (int i = begin; i < end; i++) {
        const _PCell* cell = cells[i];
        const long digit = ReadFlagDigit(cell->flag);
        const REC2 box = square(cell);
        // The empty test is needed because an empty flag reads as 0. A flag of "7x" shows 7, "12"
        // shows nothing and other text without leading digits shows 0.
        if (cell->flag.IsEmpty() || digit < 0 || digit > kLargestDigit ||
            !Intersects(box, area.x, area.y))
            continue;
        const REC2 place{box.x, box.y, TruncateToInt(cellPx) - 1, TruncateToInt(cellPx) - 1};
        gpu.DrawText(SString(int(digit)).GetText(), place, cell->selected ? kDark : kMarkColor,
                     kDigitFlags, -1);
    }
}

// Strokes every 16 pixels along a one-way bridge, pointing along it.
void PGuiScene::DrawChevrons(SGpu& gpu, VEC2 from, VEC2 to) {
    const float dx = float(to.x - from.x);
    const float dy = float(to.y - from.y);
    const int length = TruncateToInt(std::sqrt(dx * dx + dy * dy));
    const int n = length / kChevronSpacing;
    // Strokes stand between the ends, not on them, so a line under 32 pixels gets none. A length
    // of 100 gives n = 6 and step = 16, with strokes at 16, 32, 48, 64 and 80.
    if (n <= 1) return;
    const int step = length / n;
    // This turns the angle from the downward axis into one from the x axis: a line to the right
    // gives 0.
    const float direction = kPi / 2 - std::atan2(dx, dy);
    for (int k = 1; k < n; k++) {
        const float t = float(k * step) / float(length);
        const float px = float(from.x) + dx * t;
        const float py = float(from.y) + dy * t;
        // Two strokes lead back from the point at 135 degrees to either side, forming a tip that
        // points towards the target.
        for (const float turn : {-3 * kPi / 4, 3 * kPi / 4}) {
            const float a = direction + turn;
            gpu.DrawLine(int(px), int(py), int(px + kChevronLength * std::cos(a)),
                         int(py + kChevronLength * std::sin(a)), kGreen, 1.0f);
        }
    }
}

void PGuiScene::DrawCellLinks(SGpu& gpu, const _PCell& cell, VEC2 origin) {
    // Leaving early spares most cells the five searches by name below.
    if (!cell.HasDrawnLink()) return;
    const std::array<CELL_LINK, _PCell::kLinkCount>& links = cell.GetEvents().links;
    // The three select links name their item in target, while the two use links name theirs in
    // secondTarget. A name that finds nothing gives null and draws no line.
    const _PItem* targets[] = {FindObject(links[size_t(_PCell::kSelectObject)].target.GetText()),
                               FindLabel(links[size_t(_PCell::kSelectLabel)].target.GetText()),
                               FindDoor(links[size_t(_PCell::kSelectDoor)].target.GetText()),
                               FindLabel(links[size_t(_PCell::kUseLabel)].secondTarget.GetText()),
                               FindObject(links[size_t(_PCell::kUse)].secondTarget.GetText())};
    for (const _PItem* target : targets) {
        if (!target) continue;
        const REC2 bounds = target->GetBounds();
        gpu.DrawLinePoints(origin, VEC2{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2}, kRed,
                           1.0f);
    }
}

// Step 5: the frame of the game's camera, the rest shaded while zoomed.
void PGuiScene::DrawCameraFrame(SGpu& gpu, VEC2 area) {
    // When the game fills the whole scene and the camera is not zoomed, the frame would add
    // nothing.
    if (gameWidth == sceneWidth && gameHeight == sceneHeight && cameraZoom == 1.0f) return;
    const REC2 frame = ScaleRect(REC2{0, 0, std::max(gameWidth, 0), std::max(gameHeight, 0)});
    if (cameraZoom != 1.0f) {
        // Four bands surround the frame without overlapping, since a doubled shade would look
        // darker. For a frame at 100, 50 sized 400 by 300 in a view of 800 by 600, the top is 50
        // high, the bottom 250, the left 100 wide and the right 300.
        gpu.FillRect(REC2{0, 0, area.x, std::max(0, frame.y)}, kShadeColor);
        gpu.FillRect(REC2{0, frame.y + frame.h, area.x, std::max(0, area.y - frame.y - frame.h)},
                     kShadeColor);
        gpu.FillRect(REC2{0, frame.y, std::max(0, frame.x), frame.h}, kShadeColor);
        gpu.FillRect(
            REC2{frame.x + frame.w, frame.y, std::max(0, area.x - frame.x - frame.w), frame.h},
            kShadeColor);
    }
    gpu.DrawRect(REC2{frame.x - 1, frame.y - 1, frame.w + 2, frame.h + 2}, kRed, 2.0f);
}

// Step 6: the selection, with handles on a single unlocked focus item.
void PGuiScene::DrawSelectionMarks(SGpu& gpu) {
    // The same radius as in DrawItemMarks, so the selection's diamond lies exactly over the
    // bokeh's own.
    const int radius = TruncateToInt(float(kBokehRadius) * GetViewScale());
    for (int i = 0; i < selection.GetCount(); i++) {
        const _PItem* item = selection[i];
        const uint32_t color = item->ideLocked ? kLockedSelection : kBlue;
        if (item->kind == kKindWall) {
            gpu.DrawLinePoints(SceneToView(item->x, item->y), SceneToView(item->x2, item->y2),
                               color, 2.0f);
        } else if (item->kind == kKindBokeh) {
            gpu.DrawDiamond(SceneToView(item->x, item->y), radius, color, 2.0f);
        } else {
            const REC2 bounds = item->GetBounds();
            gpu.DrawRect(bounds, color, 1.0f);
            gpu.DrawRect(Inset(bounds, 1), color, 1.0f);
            // Among several selected items, a third outline tells the focus item from the others.
            if (selection.GetCount() > 1 && item == focusItem)
                gpu.DrawRect(Inset(bounds, 2), color, 1.0f);
        }
    }
    const _PItem* item = selection[0];
    // Handles are for scene editing with one unlocked item that is also the focus. Objects get
    // none, and a bokeh, drawn from a single point, passes this test but gets none below either.
    if (editMode != kModeScene || selection.GetCount() != 1 || item != focusItem ||
        item->kind == kKindObject || item->ideLocked)
        return;
    if (item->kind == kKindWall) {
        const VEC2 a = SceneToView(item->x, item->y);
        const VEC2 b = SceneToView(item->x2, item->y2);
        FillCircle(gpu, a.x, a.y, kWallHandle, kBlue);
        FillCircle(gpu, b.x, b.y, kWallHandle, kBlue);
    } else if (item->kind != kKindBokeh) {
        const REC2 rect = item->GetRect(nullptr);
        // The square lies inside the lower right corner, so it does not reach past the item's
        // rectangle.
        gpu.FillRect(REC2{rect.x + rect.w - kCornerSquare, rect.y + rect.h - kCornerSquare,
                          kCornerSquare, kCornerSquare},
                     kBlue);
    }
}

// Step 7: the pen's square of cells under the pointer, and the depth panel.
void PGuiScene::DrawPenAndDepth(SGpu& gpu, _PItem& object, const SCENE_DRAW_PARAMS& params) {
    const int pen = GetHost().GetPenSize();
    const VEC2 area = GetHost().GetViewSize();
    const VEC2 pointer = params.pointer;
    int kind = 0;
    const VEC2 point = ViewToScene(pointer);
    // The pen's frame gives way while the depth curve is dragged or lies under the pointer, and
    // when the pointer is outside the view. HitTest works in scene pixels and gives a negative
    // result for no hit; kind is not used here.
    if (pen != 0 && !object.depthCurve.dragging && object.depthCurve.HitTest(point, kind) < 0 &&
        pointer.x >= 0 && pointer.y >= 0 && pointer.x < area.x && pointer.y < area.y) {
        // The offset centres larger pens on the pointer's cell as far as whole cells allow: a pen
        // of 4 over column 10 has offset 1 and covers columns 9 to 12.
        const int offset = pen == 1 ? 0 : pen / 2 - 1;
        // Floor instead of plain division keeps cells left of the origin apart from cell 0: x = -5
        // belongs to column -1.
        const int col = int(std::floor(float(point.x) / kCellSize)) - offset;
        const int row = int(std::floor(float(point.y) / kCellSize)) - offset;
        // The extra pixel takes the frame onto the lattice line that closes the last cell.
        const REC2 scene{col * kCellSize, row * kCellSize, pen * kCellSize + 1,
                         pen * kCellSize + 1};
        gpu.DrawRect(SceneToViewRect(scene), kMarkColor, 1.0f);
    }
    // The curve is drawn even with no pen or with the pointer elsewhere; its width is that of the
    // scene on the view.
    object.depthCurve.Draw(&gpu, TruncateToInt(float(sceneWidth) * GetViewScale()));
}

// Step 8: what the drag loops show while they run.
void PGuiScene::DrawDragFeedback(SGpu& gpu, const SCENE_DRAW_PARAMS& params) {
    if (bandActive) {
        // The corners are sorted so that a drag in any direction works: from 100, 80 to 40, 20
        // gives a band at 40, 20 sized 60 by 60.
        const REC2 band{std::min(bandStart.x, bandEnd.x), std::min(bandStart.y, bandEnd.y),
                        std::abs(bandEnd.x - bandStart.x), std::abs(bandEnd.y - bandStart.y)};
        if (band.w > 0 && band.h > 0)
            gpu.DrawRoundRect(SceneToViewRect(band), kBandRadius, kBandRadius, kYellow, 1.0f);
    } else if (moveActive) {
        // ghostRects are already in view pixels and are drawn as they stand, whereas the band and
        // resizeGhost are in scene pixels and must be converted.
        for (int i = 0; i < ghostRects.GetCount(); i++)
            gpu.DrawRect(ghostRects[i], kYellow, 1.0f);
    } else if (resizeActive) {
        gpu.DrawRect(SceneToViewRect(resizeGhost), kYellow, 1.0f);
    } else if (brushActive) {
        // The circle keeps its radius on the view at any zoom.
        gpu.DrawEllipse(params.pointer, kBrushRadius, kBrushRadius, kMarkColor, 1.0f);
    }
}

// Step 9: the overview panel, or the tab that opens it with the camera zoom.
void PGuiScene::DrawOverviewPanel(SGpu& gpu) {
    if (overviewShown) {
        gpu.FillRoundRect(overviewPanel, kRoundRadius, kRoundRadius, kPanelColor);
        gpu.DrawSurface(overviewSurface, &overviewImage, SGpu::kPlaceStretch, nullptr, kOpaque,
                        false, 0, nullptr, nullptr, SGpu::kAnyTarget);
        gpu.DrawRect(overviewImage, kMarkColor, 2.0f);
        // The red frame is left out when it equals the whole image, as it would just cover the
        // white border.
        if (!(overviewFrame == overviewImage)) gpu.DrawRect(overviewFrame, kRed, 2.0f);
        gpu.FillRoundRect(zoomTrack, kRoundRadius, kRoundRadius, kTrackColor);
        gpu.FillRoundRect(zoomThumb, kRoundRadius, kRoundRadius, kThumbColor);
        return;
    }
    gpu.FillRoundRect(overviewTab, kRoundRadius, kRoundRadius, kCaptionColor);
    if (!gpu.font) return;
    // The tab shows the camera zoom alone, without sceneScale: 1.5 reads 150%.
    const SString text = SString(TruncateToInt(cameraZoom * kPercent)) + "%";
    REC2 place = overviewTab;
    place.y += kTabTextDrop;
    gpu.DrawText(text.GetText(), place, kMarkColor, kCentreAlignment, -1);
}
