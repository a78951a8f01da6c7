/*
 * Turns control messages, wheel turns and mouse presses into edits of the scene. OnMessage and
 * OnMouse dispatch to handlers that branch on editMode, so the same press can paint grid cells,
 * select path spots or pick items. A press is converted to scene coordinates, hit tested, used to
 * update the selection and the property sheet, and then handed to a drag routine. The selection
 * left behind is shared state: the depth scaling on the wheel and DeleteSelection both work on it.
 * Some tests run in view pixels and others in scene units, so mind which point is passed.
 */
#include <algorithm>
#include <cmath>

#include "core/base/Numbers.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"
#include "gui/controls/SGuiSlider.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "project/PAssetProvider.h"
#include "project/PProjectModel.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "shell/PShell.h"

namespace {

// The scroll position counts from the far corner of the canvas.
constexpr float kCanvasHalf = 16384.0f;
// 16 more than twice kCanvasHalf, so the two must be changed together.
constexpr float kCanvasSize = 32784.0f;
// The wheel's zoom step in percent, and the zoom slider's offset from it.
constexpr int kWheelZoomStep = 5;
// Slider value plus 10 is the zoom percent: 90 on the slider means 100 percent.
constexpr int kSliderOffset = 10;
// The overview slider moves two steps a notch.
constexpr int kWheelOverviewStep = 2;
constexpr int kDepthMaximum = 400;
constexpr int kRowHeight = 16;
// Wall ends are picked within this many view pixels, walls and bokehs within
// these scene distances, captions within this strip.
constexpr int kWallEndReach = 6;
// Compared with <, so a point exactly 6 units from a wall misses it.
constexpr float kWallReachSquared = 36.0f;
// Compared with <=, so a point exactly 10 units from a bokeh still hits it.
constexpr int64_t kBokehReachSquared = 100;
constexpr int kCaptionHeight = 18;
// The resize corner of a framed item.
constexpr int kCornerSide = 8;
constexpr int kAlphaByte = 3;
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

// These kinds are resized by their lower right corner when one of them is the only selected item.
bool IsFramedKind(int kind) {
    return kind == PSceneModel::kKindLabel || kind == PSceneModel::kKindDoor ||
           kind == PSceneModel::kKindShot;
}

// Whether the object's shown frame has a visible pixel under the scene point.
bool HitsObjectPixel(const PSceneModel::_PItem& item, const REC2& rect, VEC2 point) {
    const SImage* image = item.surface ? item.surface->GetSourceImage() : nullptr;
    if (!image || !image->pixels || rect.w <= 0 || rect.h <= 0) return false;
    // Scales the offset inside the rectangle to image pixels. With rect.x 100, rect.w 50 and an
    // image 200 wide, x 110 gives 10 / 50 * 200 = 40.
    float u = float(int64_t(point.x) - rect.x) / float(rect.w) * float(image->width);
    float v = float(int64_t(point.y) - rect.y) / float(rect.h) * float(image->height);
    if (item.angle != 0) {
        // Turns the point by minus the item's angle about its origin, so that the unrotated image
        // can be sampled. With angle 90 and origin (50, 50), the point (60, 50) becomes (50, 40).
        const float a = -float(item.angle) * kRadiansPerDegree;
        const float du = u - float(item.originX);
        const float dv = v - float(item.originY);
        u = float(item.originX) + du * std::cos(a) - dv * std::sin(a);
        v = float(item.originY) + du * std::sin(a) + dv * std::cos(a);
    }
    // Tested on the floats, because the int casts below would turn -0.5 into 0 and accept a point
    // just outside. The negated form also rejects NaN.
    if (!(u >= 0 && v >= 0 && u < float(image->width) && v < float(image->height))) return false;
    // Images of other kinds count as solid over their whole area.
    if (image->kind != SImage::kKindAlpha) return true;
    // Byte offset of the pixel's alpha. With a stride of 400, u 2.7 and v 1.2 give 400 + 2 * 4 + 3
    // = 411.
    const int64_t at = int64_t(int(v)) * image->stride + int64_t(int(u)) * 4 + kAlphaByte;
    return image->pixels[size_t(at)] != 0;
}

// The squared distance from a point to the segment between two points.
float SegmentDistanceSquared(VEC2 p, VEC2 a, VEC2 b) {
    const float dx = float(int64_t(b.x) - a.x);
    const float dy = float(int64_t(b.y) - a.y);
    const float px = float(int64_t(p.x) - a.x);
    const float py = float(int64_t(p.y) - a.y);
    const float length = dx * dx + dy * dy;
    // Clamping keeps the nearest point on the segment, and a segment of zero length falls back to
    // its start. For a (0, 0), b (10, 0) and p (13, 4), t is 1.3 cut to 1, and the result is 3 * 3
    // + 4 * 4 = 25.
    const float t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0f, 1.0f) : 0.0f;
    const float ex = px - t * dx;
    const float ey = py - t * dy;
    return ex * ex + ey * ey;
}

} // namespace

// Events.

int64_t PGuiScene::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlKeyDown:
        OnKeyDown(int(wParam));
        break;
    case kCtrlKeyUp:
        if (int(wParam) == VK_SHIFT) Repaint();
        break;
    case kCtrlMouseLeave:
        overviewShown = false;
        Repaint();
        break;
    case kCtrlWheel:
        OnWheel(wParam == 0);
        break;
    case kCtrlScrolled: {
        // Shifts the scroll position so that pan is measured from the scaled middle of the canvas.
        // At cameraZoom 1 and sceneScale 0.5, e is 8192, so a scroll of 8192 gives a pan of 0.
        const int e = TruncateToInt(cameraZoom * sceneScale * kCanvasHalf);
        panX = SaturateToInt(int64_t(scroll.x) - e);
        panY = SaturateToInt(int64_t(scroll.y) - e);
        if (auto* page = dynamic_cast<PPageScene*>(&GetHost())) page->SaveScrollPosition();
        break;
    }
    case kCtrlLaidOut: {
        // The new view size is stored before the limits, geometry and scroll are brought up to
        // date.
        const VEC2 size = cell ? GetHost().GetViewSize() : VEC2();
        SetViewSize(size.x, size.y);
        UpdateScrollLimits();
        UpdateViewGeometry();
        PSceneModel::ClampScroll();
        break;
    }
    default:
        break;
    }
    // The base class sees every message, handled or not, after the work above.
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

int64_t PGuiScene::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    const VEC2 point{mouse.x, mouse.y};
    switch (code) {
    case kCtrlLeftDown:
        OnLeftButtonDown(point);
        break;
    case kCtrlLeftDoubleClick:
        OnDoubleClick(point);
        break;
    case kCtrlMiddleDown:
        DragPan(point);
        break;
    case kCtrlRightDown:
        OnContextMenu(point);
        break;
    case kCtrlMouseMove:
        OnMouseMove(point);
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

void PGuiScene::Repaint() {
    // Handlers may call this at any time: before creation or without a window it does nothing.
    if (created && GetWindow()) Invalidate();
}

void PGuiScene::FillSheet() {
    GetHost().FillPropertySheet();
}

// The wheel.

void PGuiScene::OnWheel(bool forward) {
    // Without modifiers the wheel moves the camera step while the overview is shown, and otherwise
    // the page zoom. Ctrl+Shift changes the depth scale of selected objects. Other combinations do
    // nothing here.
    const int modifiers = int(GetKeyModifiers());
    if (modifiers == 0 && overviewShown) {
        SetZoomStep(zoomStep + (forward ? kWheelOverviewStep : -kWheelOverviewStep));
        Repaint();
    } else if (modifiers == 0) {
        auto* page = dynamic_cast<PPageScene*>(&GetHost());
        if (!page) return;
        VEC2 anchor;
        GetCursorPos(anchor);
        // The added half makes the truncation round to the nearest percent: 0.299 gives 30, not
        // 29.
        const int percent = TruncateToInt(sceneScale * 100.0f + 0.5f);
        // Without a slider the percent stands in for it, and the offset taken off here is added
        // back below. A slider at 90 turned forward asks for 90 + 10 + 5 = 105 percent.
        const int slider = page->zoomSlider ? page->zoomSlider->value : percent - kSliderOffset;
        page->SetZoom(slider + kSliderOffset + (forward ? kWheelZoomStep : -kWheelZoomStep),
                      &anchor);
        Repaint();
    } else if (modifiers == (kModifierCtrl | kModifierShift)) {
        // True means that at least one object's curve was stored, so a selection without objects
        // leaves the document unmodified.
        if (ChangeDepthScales(forward ? 1 : -1)) {
            GetHost().RefreshShotPreviews();
            GetHost().SetModified();
        }
        Repaint();
    }
}

// Flattens the depth curve of each selected object to one value, its largest key plus the step.
// Keys of 100, 80 and 60 with step 1 all become 101, so differences between keys are lost.
bool PGuiScene::ChangeDepthScales(int step) {
    bool changed = false;
    for (int i = 0; i < selection.GetCount(); i++) {
        _PItem* item = selection[i];
        if (item->kind != kKindObject) continue;
        _PDepth& depth = item->depthCurve;
        // An empty curve first gets a key at the top row and one at the bottom, since aValues[0]
        // is read next. A scene height of 480 puts the second at row 30.
        if (depth.GetCount() == 0) {
            depth.AddKeyAtRow(0, -1);
            depth.AddKeyAtRow(sceneHeight / kRowHeight, -1);
        }
        int largest = depth.aValues[0];
        for (int k = 1; k < depth.GetCount(); k++)
            largest = std::max(largest, depth.aValues[k]);
        // The sum is made in 64 bits and then held within 0 to 400, so further turns at either end
        // have no effect.
        const int value = int(std::clamp<int64_t>(int64_t(largest) + step, 0, kDepthMaximum));
        for (int k = 0; k < depth.GetCount(); k++) {
            depth.aValues[k] = value;
            depth.aDefined[k] = true;
        }
        depth.Store(nullptr);
        changed = true;
    }
    return changed;
}

// Clicks.

void PGuiScene::ResetCameraAndFit(bool fit) {
    // The content size is set before the view is centred and, if asked, fitted. With sceneScale
    // 0.5 and cameraZoom 1 the content is 16392 on each side.
    SetZoomStep(0);
    const int content = TruncateToInt(sceneScale * cameraZoom * kCanvasSize);
    GetHost().SetContentSize(content, content);
    CenterView();
    if (fit) GetHost().ZoomToFit();
    Repaint();
}

void PGuiScene::OnDoubleClick(VEC2 point) {
    // The overview lies over the scene, so a double click on it must not reach the items below.
    if (overviewShown &&
        (zoomThumb.Contains(point.x, point.y) || overviewImage.Contains(point.x, point.y) ||
         overviewPanel.Contains(point.x, point.y))) {
        ResetCameraAndFit(/*fit=*/false);
        return;
    }
    const VEC2 scenePoint = ViewToScene(point);
    if (editMode == kModeScene) {
        // Stills can be opened by a double click in scene mode, although a single press there
        // passes them over.
        if (_PItem* item = HitTestItem(int(GetKeyModifiers()), scenePoint, /*withStills=*/true))
            EditItem(item, false);
    } else if (editMode == kModeGrid) {
        int kind = 0;
        // A double click on a depth key stays in grid mode. Anywhere else, or with no grid item,
        // it returns to scene editing.
        if (!gridItem || gridItem->depthCurve.HitTest(scenePoint, kind) < 0) EnterSceneEditing();
    } else {
        EnterSceneEditing();
    }
    FillSheet();
    Repaint();
}

bool PGuiScene::IsInCorner(const REC2& rect, VEC2 point) const {
    // Both ranges are half open and in view pixels. A rectangle at (0, 0) of 100 by 50 has its
    // corner at x 92 to 99 and y 42 to 49.
    const int64_t right = int64_t(rect.x) + rect.w;
    const int64_t bottom = int64_t(rect.y) + rect.h;
    return point.x >= right - kCornerSide && point.x < right && point.y >= bottom - kCornerSide &&
           point.y < bottom;
}

// The order of the tests decides who gets the press: grid and path modes first, then the overview,
// then the handles of a single selected item, and last the items themselves.
void PGuiScene::OnLeftButtonDown(VEC2 point) {
    const VEC2 scenePoint = ViewToScene(point);
    if (SGui* window = GetWindow()) window->SetFocusControl(this, /*notify=*/true);
    const int modifiers = int(GetKeyModifiers());
    if (editMode == kModeGrid) {
        if (!gridItem) return;
        int kind = 0;
        const int key = gridItem->depthCurve.HitTest(scenePoint, kind);
        // A press that misses the depth keys paints cells. On a key the curve decides, and it is
        // stored only if OnPress returns true.
        if (key < 0) {
            DragPaintCells(point, /*press=*/true);
        } else if (gridItem->depthCurve.OnPress(scenePoint, key, kind)) {
            gridItem->depthCurve.Store(nullptr);
            GetHost().SetModified();
            Repaint();
        }
        return;
    }
    if (editMode == kModePath) {
        if (!pathItem) return;
        _PSpot* spot = pathItem->FindSpotAt(scenePoint.x, scenePoint.y);
        // Pressing a spot that is already selected keeps the whole group, so the drag can start
        // with all of it.
        if (modifiers == 0) {
            if (!spot)
                ClearSpotSelection();
            else if (!spot->selected)
                SelectOnlySpot(spot);
            FillSheet();
            RedrawNow();
            if (spot)
                DragSpots(scenePoint);
            else
                BrushSelectSpots();
        } else if (modifiers == kModifierShift) {
            if (_PSpot* added = AddSpot(pathItem, scenePoint.x, scenePoint.y, -1)) {
                SelectOnlySpot(added);
                FillSheet();
                Repaint();
            }
        } else if (modifiers == kModifierCtrl) {
            // Unlike a plain press, Ctrl on empty ground leaves the selected spots as they are
            // before brushing.
            if (!spot) {
                BrushSelectSpots();
                return;
            }
            spot->selected = !spot->selected;
            FillSheet();
            RedrawNow();
            DragSpots(scenePoint);
        }
        return;
    }
    // The panel takes any press inside it, even one that starts no drag.
    if (overviewShown && overviewPanel.Contains(point.x, point.y)) {
        if (zoomThumb.Contains(point.x, point.y))
            DragOverview(point, /*thumb=*/true);
        else if (overviewImage.Contains(point.x, point.y))
            DragOverview(point, /*thumb=*/false);
        return;
    }
    // Handles are tested before the general hit test, so they can be grabbed even where another
    // item lies over them.
    if (selection.GetCount() == 1 && focusItem && !focusItem->ideLocked) {
        if (IsFramedKind(focusItem->kind) && IsInCorner(focusItem->GetRect(nullptr), point)) {
            DragResizeItem(scenePoint);
            return;
        }
        if (focusItem->kind == kKindWall) {
            // The ends are compared in view pixels, which keeps the reach the same at any zoom.
            // Differences of -5 to 5 count, and the first end wins if both are near.
            const VEC2 ends[] = {SceneToView(focusItem->x, focusItem->y),
                                 SceneToView(focusItem->x2, focusItem->y2)};
            for (int end = 0; end < 2; end++) {
                const int64_t dx = int64_t(ends[end].x) - point.x;
                const int64_t dy = int64_t(ends[end].y) - point.y;
                if (-kWallEndReach < dx && dx < kWallEndReach && -kWallEndReach < dy &&
                    dy < kWallEndReach) {
                    DragWallEnd(scenePoint, end);
                    return;
                }
            }
        }
    }
    _PItem* item = HitTestItem(modifiers, scenePoint, /*withStills=*/false);
    if (!item) {
        ClearSelection(/*unmark=*/true);
        FillSheet();
        RedrawNow();
        DragSelectBand(scenePoint);
        return;
    }
    // Ctrl adds an unselected item or removes a selected one, and removal starts no drag. Without
    // Ctrl an unselected item replaces the selection, while a selected one keeps its group for the
    // move.
    const bool ctrl = (modifiers & kModifierCtrl) != 0;
    if (!IsSelected(item)) {
        if (!ctrl) ClearSelection(/*unmark=*/true);
        SelectItem(item, /*mark=*/true);
    } else if (ctrl) {
        DeselectItem(item, /*unmark=*/true);
        FillSheet();
        Repaint();
        return;
    }
    FillSheet();
    RedrawNow();
    DragMoveItems(scenePoint);
}

// Picking.

PSceneModel::_PItem* PGuiScene::HitTestItem(int modifiers, VEC2 point, bool withStills) const {
    // Kinds are tried in ascending order, so a lower kind wins over a higher one wherever they
    // lie. Within a kind the last item in the list wins.
    const bool shift = (modifiers & kModifierShift) != 0;
    for (int kind = 0; kind < kKindCount; kind++) {
        // Still mode picks nothing but stills. The other modes skip them unless the caller asks.
        if (editMode == kModeStill ? kind != kKindStill : kind == kKindStill && !withStills)
            continue;
        for (int i = items.GetCount() - 1; i >= 0; i--) {
            _PItem* item = items[i];
            if (item->kind != kind) continue;
            const bool selected = IsSelected(item);
            // A selected item stays pickable when hidden or locked. Shift lets a locked item be
            // picked, but not a hidden one.
            if (!selected && (!item->ideVisible || (item->ideLocked && !shift))) continue;
            const REC2 viewBounds = item->GetBounds();
            const REC2 bounds = ViewToSceneRect(viewBounds);
            // Walls skip this test, as a point may lie beside the line and still be within reach.
            if (kind != kKindWall && !bounds.Contains(point.x, point.y)) continue;
            bool hit = false;
            switch (kind) {
            case kKindObject:
                hit = HitsObjectPixel(*item, ViewToSceneRect(item->GetRect(nullptr)), point);
                break;
            case kKindWall:
                hit = SegmentDistanceSquared(point, VEC2{item->x, item->y},
                                             VEC2{item->x2, item->y2}) < kWallReachSquared;
                break;
            case kKindBokeh: {
                const VEC2 at = item->GetAbsolutePosition();
                const int64_t dx = int64_t(point.x) - at.x;
                const int64_t dy = int64_t(point.y) - at.y;
                hit = dx * dx + dy * dy <= kBokehReachSquared;
                break;
            }
            case kKindStill:
                hit = true;
                break;
            default: {
                // A selected item is hit anywhere in its bounds, an unselected one only on its
                // caption, so clicks inside a frame reach what lies there.
                if (selected) {
                    hit = true;
                    break;
                }
                // The strip is measured in view pixels and then converted, so its height on screen
                // does not change with zoom. Bounds 12 high give a strip of 12, bounds 200 high
                // one of 18.
                const int strip = std::min(viewBounds.h, kCaptionHeight);
                const VEC2 top = ViewToScene(VEC2{viewBounds.x, viewBounds.y});
                const VEC2 bottom =
                    ViewToScene(VEC2{viewBounds.x, SaturateToInt(int64_t(viewBounds.y) + strip)});
                hit = point.y >= top.y && point.y < bottom.y;
                break;
            }
            }
            if (hit) return item;
        }
    }
    return nullptr;
}

// Deleting.

void PGuiScene::DeleteSelection() {
    if (!HasApp()) return;
    if (editMode == kModeScene || editMode == kModeStill) {
        if (selection.GetCount() == 0) return;
        const bool stills = editMode == kModeStill;
        if (!GetApp().ConfirmDelete(stills ? "all selected stills" : "all selected objects",
                                    nullptr))
            return;
        // Relies on DeleteItem taking the item out of the selection, otherwise this loop would not
        // end.
        while (selection.GetCount() > 0)
            DeleteItem(selection[0]);
        FillSheet();
        if (stills) {
            PProjectModel* project = GetHost().GetProject();
            SJsonObj* asset = GetHost().GetSceneAsset();
            if (project && asset) project->GetAssetProvider().PackStills(asset, true);
        }
        GetHost().RefreshShotPreviews();
        GetHost().SetModified();
        Repaint();
    } else if (editMode == kModeGrid) {
        // The cells are collected first, so removal does not disturb the search for selected ones.
        SArray<_PCell*> cells;
        GetSelectedCells(cells);
        if (cells.GetCount() == 0 || !GetApp().ConfirmDelete("all selected cells", nullptr)) return;
        for (int i = 0; i < cells.GetCount(); i++)
            RemoveCell(cells[i], /*markModified=*/true);
        FillSheet();
        GetHost().SetModified();
        Repaint();
    } else if (editMode == kModePath && pathItem) {
        SArray<_PSpot*> spots;
        GetSelectedSpots(spots);
        if (spots.GetCount() == 0 || !GetApp().ConfirmDelete("all selected spots", nullptr)) return;
        // Read before removal, while the spot still has an index. Deleting spots 2 and 3 of 0 to 4
        // then selects index 2, the former spot 4. Deleting the last one selects the new last.
        const int first = pathItem->FindSpotIndex(spots[0]);
        for (int i = 0; i < spots.GetCount(); i++)
            RemoveSpot(spots[i], /*rebuild=*/false);
        const SArray<_PSpot*>& left = pathItem->paths[size_t(pathItem->currentPath)];
        if (left.GetCount() > 0) left[std::min(first, left.GetCount() - 1)]->selected = true;
        // The removals skip the rebuild, so the path is rebuilt once here for all of them.
        pathItem->RebuildPath();
        FillSheet();
        GetHost().SetModified();
        Repaint();
    }
}
