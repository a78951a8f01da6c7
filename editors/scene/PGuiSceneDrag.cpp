#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/Numbers.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "gui/core/MouseLoop.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "platform/Cursor.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"

namespace {

// Moves start once the pointer left the press by more than this many view pixels.
constexpr int64_t kDragThreshold = 4;
// Labels and doors keep this side at least; shots this width.
constexpr int kMinFrameSide = 16;
constexpr int kMinShotWidth = 100;
constexpr float kHalfDown = -0.5f;
// The spot brush's radius in view pixels: the brush and its rim.
constexpr float kBrushRadius = 20.0f;
constexpr float kBrushRim = 5.0f;

bool IsEscapeDown() {
    return platform::GetAsyncKeyState(VK_ESCAPE) < 0;
}

VEC2 Offset(VEC2 from, VEC2 to) {
    return VEC2{SaturateToInt(int64_t(to.x) - from.x), SaturateToInt(int64_t(to.y) - from.y)};
}

} // namespace

// The common loop's steps.

bool PGuiScene::IsDragButtonHeld(int button) const {
    return platform::GetAsyncKeyState(button) < 0;
}

// The pass after the release takes the point where the button came up.
VEC2 PGuiScene::TakeDragPointer(VEC2 previous) const {
    WaitForMouseInput();
    DropQueuedInput();
    ReadPointer(previous);
    return previous;
}

bool PGuiScene::NextDragPass(VEC2& pointer) {
    if (!IsLeftButtonHeld()) return false;
    pointer = TakeDragPointer(pointer);
    return true;
}

void PGuiScene::RedrawNow() {
    SGui* window = GetWindow();
    if (visible && window) window->Redraw(/*force=*/true);
}

void PGuiScene::SetDragCursor(DragCursor cursor) {
    SGui* window = GetWindow();
    if (!window) return;
    switch (cursor) {
    case DragCursor::SizeWE:
        window->SetCursor(platform::LoadSystemCursor(platform::SystemCursor::SizeWE));
        break;
    case DragCursor::SizeNS:
        window->SetCursor(platform::LoadSystemCursor(platform::SystemCursor::SizeNS));
        break;
    case DragCursor::SizeNWSE:
        window->SetCursor(platform::LoadSystemCursor(platform::SystemCursor::SizeNWSE));
        break;
    case DragCursor::Default:
        window->SetCursor(nullptr);
        break;
    }
}

bool PGuiScene::HasMovedPastThreshold(VEC2 scenePress, VEC2 sceneNow) const {
    const float s = GetViewScale();
    const int64_t dx =
        int64_t(TruncateToInt(float(sceneNow.x) * s)) - TruncateToInt(float(scenePress.x) * s);
    const int64_t dy =
        int64_t(TruncateToInt(float(sceneNow.y) * s)) - TruncateToInt(float(scenePress.y) * s);
    return std::abs(dx) > kDragThreshold || std::abs(dy) > kDragThreshold;
}

REC2 PGuiScene::ViewToSceneRect(const REC2& rect) const {
    const VEC2 a = ViewToScene(VEC2{rect.x, rect.y});
    const VEC2 b = ViewToScene(
        VEC2{SaturateToInt(int64_t(rect.x) + rect.w), SaturateToInt(int64_t(rect.y) + rect.h)});
    return REC2{std::min(a.x, b.x), std::min(a.y, b.y), SaturateToInt(std::abs(int64_t(b.x) - a.x)),
                SaturateToInt(std::abs(int64_t(b.y) - a.y))};
}

// Pointer moves.

void PGuiScene::OnMouseMove(VEC2 point) {
    const int modifiers = int(GetKeyModifiers());
    const bool shift = (modifiers & kModifierShift) != 0;
    if (editMode == kModeScene) {
        if (overviewShown && !overviewPanel.Contains(point.x, point.y)) {
            overviewShown = false;
            Repaint();
            return;
        }
        if (!overviewShown && overviewTab.Contains(point.x, point.y)) {
            overviewShown = true;
            RenderOverview();
            Repaint();
            return;
        }
        if (selection.GetCount() == 1 && focusItem && !focusItem->ideLocked &&
            (focusItem->kind == kKindLabel || focusItem->kind == kKindDoor ||
             focusItem->kind == kKindShot) &&
            IsInCorner(focusItem->GetRect(nullptr), point)) {
            SetDragCursor(DragCursor::SizeNWSE);
            return;
        }
        SetDragCursor(DragCursor::Default);
        if (shift) Repaint();
    } else if (editMode == kModeGrid) {
        if (IsLeftButtonHeld())
            DragPaintCells(point, /*press=*/false);
        else if (shift || GetHost().GetPenSize() != 0)
            Repaint();
    } else if (editMode == kModePath && shift) {
        Repaint();
    }
}

// The loops.

void PGuiScene::DragPan(VEC2 point) {
    const VEC2 panAtPress{panX, panY};
    VEC2 pointer = point;
    while (IsDragButtonHeld(VK_MBUTTON)) {
        pointer = TakeDragPointer(pointer);
        if (pointer == point) continue;
        panX = SaturateToInt(int64_t(panAtPress.x) + point.x - pointer.x);
        panY = SaturateToInt(int64_t(panAtPress.y) + point.y - pointer.y);
        UpdateScrollLimits();
        PSceneModel::ClampScroll();
        RedrawNow();
    }
    if (auto* page = dynamic_cast<PPageScene*>(&GetHost())) page->SaveScrollPosition();
    Repaint();
}

bool PGuiScene::DragSelectBand(VEC2 scenePoint) {
    bandStart = bandEnd = scenePoint;
    bandActive = true;
    VEC2 pointer = SceneToView(scenePoint.x, scenePoint.y);
    while (IsLeftButtonHeld()) {
        pointer = TakeDragPointer(pointer);
        const bool escape = IsEscapeDown();
        bandEnd = escape ? bandStart : ViewToScene(pointer);
        RedrawNow();
        if (escape) break;
    }
    bandActive = false;
    if (bandEnd == bandStart) {
        Repaint();
        return false;
    }
    ClearSelection(/*unmark=*/true);
    const REC2 band{std::min(bandStart.x, bandEnd.x), std::min(bandStart.y, bandEnd.y),
                    SaturateToInt(std::abs(int64_t(bandEnd.x) - bandStart.x)),
                    SaturateToInt(std::abs(int64_t(bandEnd.y) - bandStart.y))};
    for (int i = 0; i < items.GetCount(); i++) {
        _PItem* item = items[i];
        if ((item->kind == kKindStill) != (editMode == kModeStill)) continue;
        if (item->ideLocked || !item->ideVisible) continue;
        const REC2 bounds = ViewToSceneRect(item->GetBounds());
        if (band.Contains(bounds.x, bounds.y) &&
            band.Contains(SaturateToInt(int64_t(bounds.x) + bounds.w),
                          SaturateToInt(int64_t(bounds.y) + bounds.h)))
            SelectItem(item, /*mark=*/true);
    }
    FillSheet();
    Repaint();
    return true;
}

void PGuiScene::DragOverview(VEC2 point, bool thumb) {
    const int stepAtPress = zoomStep;
    const VEC2 frameAtPress{overviewFrameX, overviewFrameY};
    VEC2 pointer = point;
    auto place = [](int64_t at, int free) {
        return int(free >= 0 ? std::clamp<int64_t>(at, 0, free) : std::clamp<int64_t>(at, free, 0));
    };
    auto ratio = [](int at, int free) { return free == 0 ? 1.0f : float(at) / float(free); };
    while (IsLeftButtonHeld()) {
        pointer = TakeDragPointer(pointer);
        if (pointer == point) continue;
        if (thumb) {
            SetZoomStep(SaturateToInt(int64_t(stepAtPress) + pointer.x - point.x));
        } else {
            overviewFrameX = place(int64_t(frameAtPress.x) + pointer.x - point.x, overviewFreeX);
            overviewFrameY = place(int64_t(frameAtPress.y) + pointer.y - point.y, overviewFreeY);
            cameraRatioX = ratio(overviewFrameX, overviewFreeX);
            cameraRatioY = ratio(overviewFrameY, overviewFreeY);
            const REC2 game{0, 0, std::max(gameWidth, 0), std::max(gameHeight, 0)};
            const REC2 before = ScaleRect(game);
            cameraX = TruncateToInt(float(scrollRangeX) * cameraRatioX);
            cameraY = TruncateToInt(float(scrollRangeY) * cameraRatioY);
            cameraViewX = TruncateToInt(float(scrollRangeViewX) * cameraRatioX);
            cameraViewY = TruncateToInt(float(scrollRangeViewY) * cameraRatioY);
            UpdateViewGeometry();
            const REC2 after = ScaleRect(game);
            panX = SaturateToInt(int64_t(panX) + after.x - before.x);
            panY = SaturateToInt(int64_t(panY) + after.y - before.y);
            PSceneModel::ClampScroll();
        }
        RedrawNow();
    }
    Repaint();
}

void PGuiScene::RebuildGhosts(VEC2 offset) {
    ghostRects.RemoveAll();
    for (int i = 0; i < selection.GetCount(); i++) {
        const _PItem* item = selection[i];
        const float f = item->hud ? sceneScale : GetViewScale();
        REC2 ghost = item->GetBounds();
        ghost.x = SaturateToInt(int64_t(ghost.x) + TruncateToInt(float(offset.x) * f));
        ghost.y = SaturateToInt(int64_t(ghost.y) + TruncateToInt(float(offset.y) * f));
        ghostRects.Add(ghost);
    }
}

bool PGuiScene::DragMoveItems(VEC2 scenePoint) {
    if (selection.GetCount() == 0) return false;
    ghostRects.RemoveAll();
    moveActive = true;
    bool started = false;
    VEC2 d;
    VEC2 pointer = SceneToView(scenePoint.x, scenePoint.y);
    while (IsLeftButtonHeld()) {
        pointer = TakeDragPointer(pointer);
        const bool escape = IsEscapeDown();
        const VEC2 now = escape ? scenePoint : ViewToScene(pointer);
        started = started || HasMovedPastThreshold(scenePoint, now);
        if (started) {
            d = Offset(scenePoint, now);
            RebuildGhosts(d);
        }
        RedrawNow();
        if (escape) break;
    }
    moveActive = false;
    if (!started || (d.x == 0 && d.y == 0)) {
        Repaint();
        return false;
    }
    SArray<_PItem*> roots;
    if (GetSelectionRoots(roots)) {
        for (int i = 0; i < roots.GetCount(); i++) {
            _PItem* item = roots[i];
            item->x = SaturateToInt(int64_t(item->x) + d.x);
            item->y = SaturateToInt(int64_t(item->y) + d.y);
            if (item->kind == kKindWall) {
                item->x2 = SaturateToInt(int64_t(item->x2) + d.x);
                item->y2 = SaturateToInt(int64_t(item->y2) + d.y);
            }
            item->Save(/*withChildren=*/false, nullptr);
        }
        FillSheet();
        GetHost().RefreshShotPreviews();
        GetHost().SetModified();
    }
    Repaint();
    return true;
}

bool PGuiScene::DragWallEnd(VEC2 scenePoint, int end) {
    if (selection.GetCount() == 0 || !focusItem || focusItem->kind != kKindWall) return false;
    _PItem* wall = focusItem;
    const VEC2 endAtPress = end == 0 ? VEC2{wall->x, wall->y} : VEC2{wall->x2, wall->y2};
    bool started = false;
    VEC2 pointer = SceneToView(scenePoint.x, scenePoint.y);
    while (IsLeftButtonHeld()) {
        pointer = TakeDragPointer(pointer);
        const VEC2 now = ViewToScene(pointer);
        started = started || HasMovedPastThreshold(scenePoint, now);
        if (!started) continue;
        const VEC2 d = Offset(scenePoint, now);
        VEC2 moved{SaturateToInt(int64_t(endAtPress.x) + d.x),
                   SaturateToInt(int64_t(endAtPress.y) + d.y)};
        VEC2 snapped;
        if (SnapToWallEnd(snapped, moved.x, moved.y, wall)) moved = snapped;
        (end == 0 ? wall->x : wall->x2) = moved.x;
        (end == 0 ? wall->y : wall->y2) = moved.y;
        RedrawNow();
    }
    if (!started) return false;
    wall->Save(/*withChildren=*/false, nullptr);
    FillSheet();
    GetHost().RefreshShotPreviews();
    GetHost().SetModified();
    Repaint();
    return true;
}

bool PGuiScene::DragResizeItem(VEC2 scenePoint) {
    if (selection.GetCount() != 1 || !focusItem || focusItem->kind == kKindObject ||
        focusItem->ideLocked)
        return false;
    _PItem* item = focusItem;
    SetDragCursor(DragCursor::SizeNWSE);
    resizeActive = true;
    bool started = false;
    VEC2 d;
    VEC2 pointer = SceneToView(scenePoint.x, scenePoint.y);
    while (IsLeftButtonHeld()) {
        pointer = TakeDragPointer(pointer);
        const bool escape = IsEscapeDown();
        const VEC2 now = escape ? scenePoint : ViewToScene(pointer);
        started = started || HasMovedPastThreshold(scenePoint, now);
        if (started) {
            d = Offset(scenePoint, now);
            resizeGhost = ViewToSceneRect(item->GetRect(nullptr));
            resizeGhost.w =
                std::max<int>(kMinFrameSide, SaturateToInt(int64_t(resizeGhost.w) + d.x));
            resizeGhost.h =
                std::max<int>(kMinFrameSide, SaturateToInt(int64_t(resizeGhost.h) + d.y));
        }
        RedrawNow();
        if (escape) break;
    }
    resizeActive = false;
    if (!started || (d.x == 0 && d.y == 0)) {
        SetDragCursor(DragCursor::Default);
        Repaint();
        return false;
    }
    if (item->kind == kKindShot) {
        const int top = ViewToSceneRect(item->GetRect(nullptr)).y;
        item->width = SaturateToInt(int64_t(item->width) + d.x);
        item->x = SaturateToInt(int64_t(item->x) + d.x / 2);
        if (item->width < kMinShotWidth) {
            item->x = SaturateToInt(int64_t(item->x) + (int64_t(kMinShotWidth) - item->width) / 2);
            item->width = kMinShotWidth;
        }
        item->y = SaturateToInt(int64_t(top) -
                                TruncateToInt(float(item->width) / gameAspect * kHalfDown));
    } else if (item->kind == kKindLabel || item->kind == kKindDoor) {
        item->width = std::max<int>(kMinFrameSide, SaturateToInt(int64_t(item->width) + d.x));
        item->height = std::max<int>(kMinFrameSide, SaturateToInt(int64_t(item->height) + d.y));
    }
    item->Save(/*withChildren=*/false, nullptr);
    FillSheet();
    SetDragCursor(DragCursor::Default);
    GetHost().RefreshShotPreviews();
    GetHost().SetModified();
    Repaint();
    return true;
}

bool PGuiScene::DragSpots(VEC2 scenePoint) {
    if (editMode != kModePath || !pathItem) return false;
    SArray<_PSpot*> spots;
    GetSelectedSpots(spots);
    std::vector<VEC2> atPress;
    for (int i = 0; i < spots.GetCount(); i++)
        atPress.push_back(VEC2{spots[i]->x, spots[i]->y});
    bool started = false;
    VEC2 pointer = SceneToView(scenePoint.x, scenePoint.y);
    while (IsLeftButtonHeld()) {
        pointer = TakeDragPointer(pointer);
        const VEC2 now = ViewToScene(pointer);
        started = started || HasMovedPastThreshold(scenePoint, now);
        if (!started) continue;
        const VEC2 d = Offset(scenePoint, now);
        for (int i = 0; i < spots.GetCount(); i++) {
            spots[i]->x = SaturateToInt(int64_t(atPress[size_t(i)].x) + d.x);
            spots[i]->y = SaturateToInt(int64_t(atPress[size_t(i)].y) + d.y);
        }
        pathItem->RebuildPath();
        RedrawNow();
    }
    if (!started) return false;
    for (int i = 0; i < spots.GetCount(); i++)
        spots[i]->Save(nullptr);
    pathItem->RebuildPath();
    FillSheet();
    GetHost().SetModified();
    Repaint();
    return true;
}

bool PGuiScene::BrushSelectSpots() {
    if (editMode != kModePath || !pathItem) return false;
    brushActive = true;
    bool changed = false;
    std::vector<_PSpot*> previous;
    VEC2 pointer;
    ReadPointer(pointer);
    while (IsLeftButtonHeld()) {
        pointer = TakeDragPointer(pointer);
        const VEC2 at = ViewToScene(pointer);
        const int64_t radius = int64_t(TruncateToInt(kBrushRadius / sceneScale)) +
                               TruncateToInt(kBrushRim / sceneScale);
        const SArray<_PSpot*>& spots = pathItem->paths[size_t(pathItem->currentPath)];
        std::vector<_PSpot*> under;
        for (int i = 0; i < spots.GetCount(); i++) {
            const double dx = double(int64_t(spots[i]->x) - at.x);
            const double dy = double(int64_t(spots[i]->y) - at.y);
            if (int64_t(std::sqrt(dx * dx + dy * dy)) <= radius) under.push_back(spots[i]);
        }
        std::sort(under.begin(), under.end());
        const bool toggle = (GetKeyModifiers() & kModifierCtrl) != 0;
        for (_PSpot* spot : under) {
            if (toggle && !std::binary_search(previous.begin(), previous.end(), spot)) {
                spot->selected = !spot->selected;
                changed = true;
            } else if (!toggle && !spot->selected) {
                spot->selected = true;
                changed = true;
            }
        }
        if (changed) FillSheet();
        previous = std::move(under);
        RedrawNow();
    }
    brushActive = false;
    RedrawNow();
    return changed;
}

bool PGuiScene::DragPaintCells(VEC2 point, bool press) {
    if (!gridItem) return false;
    const VEC2 at = ViewToScene(point);
    const int col = GetCellIndex(at.x);
    const int row = GetCellIndex(at.y);
    const int pen = GetHost().GetPenSize();
    const int offset = pen == 1 ? 0 : pen / 2 - 1;
    const int modifiers = int(GetKeyModifiers());
    SArray<_PCell*> found;
    std::vector<VEC2> missing;
    for (int c = 0; c < pen; c++)
        for (int r = 0; r < pen; r++) {
            const int cellCol = SaturateToInt(int64_t(col) - offset + c);
            const int cellRow = SaturateToInt(int64_t(row) - offset + r);
            if (_PCell* cell = gridItem->FindCell(-1, cellCol, cellRow))
                found.Add(cell);
            else
                missing.push_back(VEC2{cellCol, cellRow});
        }
    bool changed = false;
    if (modifiers == 0) {
        for (int i = 0; i < found.GetCount(); i++)
            if (!found[i]->selected) {
                found[i]->selected = true;
                focusCell = found[i];
                changed = true;
            }
    } else if (modifiers == (kModifierCtrl | kModifierShift)) {
        for (int i = 0; i < found.GetCount(); i++)
            changed = RemoveCell(found[i], /*markModified=*/true) || changed;
    } else if (modifiers == kModifierShift) {
        for (const VEC2& place : missing)
            changed = AddCell(gridItem, place.x, place.y) != nullptr || changed;
    }
    if (found.GetCount() == 0 && press && modifiers == 0 && -kMaxCellIndex <= col &&
        col <= kMaxCellIndex && -kMaxCellIndex <= row && row <= kMaxCellIndex)
        ClearCellSelection();
    if (changed) FillSheet();
    Repaint();
    return changed;
}
