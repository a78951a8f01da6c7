/*
 * Switches the scene editor between scene, grid, path and still modes, keeps the selection, and
 * applies moves and toggles to what is selected. The selection is an array of item pointers sorted
 * by address without duplicates; lookups are binary searches, so items must be inserted at the
 * place FindSortedPlace gives. gridItem and pathItem are set only while their mode is on, and the
 * mode must be set before SelectItem, which refuses items that do not fit it. Edits change the
 * item, save it, and then refresh the host's property sheet.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/base/Numbers.h"
#include "core/formats/SJsonObj.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"

namespace {
constexpr int kAncestorDepth = 31;
// A shot is never framed wider than ten times the game.
constexpr float kMinShotScale = 0.1f;
constexpr float kMaxCameraZoom = 4.0f;
// This is kMaxCameraZoom minus 1. Change both together, or zoomRatio no longer runs from 0 to 1.
constexpr float kZoomRange = 3.0f;
constexpr float kCanvasSize = 32784.0f;
constexpr const char* kStillTitle = "BACK";

// Where a pointer belongs in a list sorted by identity.
template <class T> int FindSortedPlace(const SArray<T*>& list, const T* item, bool& found) {
    T* const* begin = list.GetItemPtr(0);
    T* const* end = begin + list.GetCount();
    // std::less orders unrelated pointers reliably, which the plain < operator does not promise.
    // When the item is absent, the place is where it must be inserted.
    T* const* place = std::lower_bound(begin, end, item, std::less<const T*>());
    found = place != end && *place == item;
    return int(place - begin);
}

SString FormatIndex(int index) {
    return SString().Format("%d", index);
}
} // namespace

// Modes.

void PSceneModel::ShowModeDisplay() {
    SString title;
    SString number;
    if (editMode == kModeScene && focusItem) title = focusItem->name;
    if (editMode == kModeGrid && gridItem) {
        title = gridItem->name;
        number = FormatIndex(gridItem->currentGrid);
    }
    if (editMode == kModePath && pathItem) {
        title = pathItem->name;
        number = FormatIndex(pathItem->currentPath);
    }
    if (editMode == kModeStill) title = kStillTitle;
    m_host->ShowMode(editMode, title.GetText(), number.GetText());
}

// Focus changes go through here so that the title the host shows follows them; null shows an empty
// title.
void PSceneModel::SetFocusItem(_PItem* item) {
    focusItem = item;
    m_host->SetModeTitle(item ? item->name.GetText() : "");
}

void PSceneModel::EnterSceneEditing() {
    // Stills cannot be selected in scene mode, so they are dropped. Coming from grid or path mode,
    // the edited object stays selected.
    if (editMode == kModeStill) {
        selection.RemoveAll();
        SetFocusItem(nullptr);
    }
    editMode = kModeScene;
    gridItem = nullptr;
    pathItem = nullptr;
    ShowModeDisplay();
    m_host->FillPropertySheet();
}

void PSceneModel::SelectAloneInSceneMode(_PItem* object) {
    // The mode comes first because SelectItem would refuse an object in still mode. The focus is
    // cleared because SelectItem sets it only when there is none.
    editMode = kModeScene;
    gridItem = nullptr;
    pathItem = nullptr;
    selection.RemoveAll();
    SetFocusItem(nullptr);
    SelectItem(object, /*mark=*/false);
}

void PSceneModel::EnterGridEditing(_PItem* object) {
    if (!object) return;
    SelectAloneInSceneMode(object);
    editMode = kModeGrid;
    gridItem = object;
    ShowModeDisplay();
    _PDepth& depth = object->depthCurve;
    // An empty depth curve gets a key at the scene's first row and one at its last, so there is
    // something to edit.
    if (depth.GetCount() == 0) {
        depth.AddKeyAtRow(0, -1);
        depth.AddKeyAtRow(sceneHeight / kCellSize, -1);
    }
    depth.Store(nullptr);
    m_host->FillPropertySheet();
}

void PSceneModel::EnterPathEditing(_PItem* object) {
    if (!object) return;
    SelectAloneInSceneMode(object);
    editMode = kModePath;
    pathItem = object;
    ShowModeDisplay();
    object->RebuildPath();
    m_host->FillPropertySheet();
}

void PSceneModel::EnterStillEditing() {
    // Items of the scene must not stay selected here: SelectItem admits only stills in this mode.
    selection.RemoveAll();
    SetFocusItem(nullptr);
    gridItem = nullptr;
    pathItem = nullptr;
    editMode = kModeStill;
    ShowModeDisplay();
    m_host->FillPropertySheet();
}

// A shot without a usable width would make the camera zoom infinite: it is left
// alone.
bool PSceneModel::EditItem(_PItem* item, bool alternate) {
    if (!item) return false;
    if (item->kind == kKindObject) {
        bool hasSpots = false;
        bool hasCells = false;
        for (int i = 0; i < kPathCount; i++)
            hasSpots = hasSpots || item->paths[i].GetCount() > 0;
        for (int i = 0; i < kGridCount; i++)
            hasCells = hasCells || item->grids[i].GetCount() > 0;
        // An object with spots but no cells opens its paths, any other its grids; alternate swaps
        // the two. An object with both opens its grids unless alternate is set.
        const bool pathOnly = hasSpots && !hasCells;
        if (pathOnly != alternate)
            EnterPathEditing(item);
        else
            EnterGridEditing(item);
        return true;
    }
    if (item->kind == kKindStill) {
        // Entering the mode clears the selection and lets SelectItem accept the still, so it must
        // come first.
        EnterStillEditing();
        SelectItem(item, /*mark=*/false);
        return true;
    }
    if (item->kind != kKindShot || item->width <= 0) return false;
    const float aspect = gameAspect;
    // With a game 800 wide, a shot of 400 gives s = 2 and w = 400. A shot of 16000 would give
    // 0.05, which is raised to 0.1, so w is 8000.
    const float s = std::max(kMinShotScale, float(gameWidth) / float(item->width));
    const float w = float(gameWidth) / s;
    const float h = w / aspect;
    // The ratio is the view's left edge over the distance it can travel: in a scene 2000 wide, a
    // 400 wide shot centred on 1000 gives 800 / 1600 = 0.5. The lower limit of 1 avoids a division
    // by zero when shot and scene are equally wide.
    cameraRatioX =
        std::clamp((float(item->x) - 0.5f * w) / std::max(1.0f, float(sceneWidth) - w), 0.0f, 1.0f);
    cameraRatioY = std::clamp((float(item->y) - 0.5f * h) / std::max(1.0f, float(sceneHeight) - h),
                              0.0f, 1.0f);
    // The smallest zoom at which the scene still covers the game: for a game of 800 x 600 and a
    // scene of 1600 x 800 it is the larger of 0.5 and 0.75.
    float fill = 1.0f;
    if (sceneWidth >= 1 && sceneHeight >= 1)
        fill =
            std::max(float(gameWidth) / float(sceneWidth), float(gameHeight) / float(sceneHeight));
    cameraZoom = std::max(fill, s);
    if (cameraZoom == 1.0f) {
        zoomStep = 0;
        zoomRatio = 0;
        cameraX = cameraY = cameraViewX = cameraViewY = 0;
        cameraRatioX = cameraRatioY = 0;
    } else {
        // Only the zoom control is limited to this range; cameraZoom keeps its value. A zoom of
        // 2.5 gives a ratio of 0.5.
        const float z = std::clamp(cameraZoom, 1.0f, kMaxCameraZoom);
        zoomRatio = (z - 1.0f) / kZoomRange;
        zoomStep = TruncateToInt(float(zoomStepMax) * zoomRatio);
    }
    UpdateViewGeometry();
    const int content = TruncateToInt(sceneScale * cameraZoom * kCanvasSize);
    m_host->SetContentSize(content, content);
    CenterView();
    m_host->ZoomToFit();
    return true;
}

void PSceneModel::SelectGrid(int index) {
    // The index is checked because currentGrid is later used to index the grids.
    if (editMode != kModeGrid || !gridItem || index < 0 || index >= kGridCount) return;
    gridItem->currentGrid = index;
    m_host->SetModeNumber(FormatIndex(index).GetText());
}

void PSceneModel::SelectPath(int index) {
    if (editMode != kModePath || !pathItem || index < 0 || index >= kPathCount) return;
    pathItem->currentPath = index;
    m_host->SetModeNumber(FormatIndex(index).GetText());
    pathItem->RebuildPath();
}

// Selection.

bool PSceneModel::IsSelected(const _PItem* item) const {
    bool found = false;
    FindSortedPlace(selection, item, found);
    return found;
}

void PSceneModel::MarkRow(_PItem* item, bool mark) {
    // Kinds from kKindStill upwards are not marked, so the order of the kind values matters here.
    if (item->kind < kKindStill) m_host->MarkItemRow(item->kind, item, mark);
}

// Without unmark the host's rows keep their marks, and the caller must deal with them.
void PSceneModel::ClearSelection(bool unmark) {
    selection.RemoveAll();
    SetFocusItem(nullptr);
    if (unmark) m_host->UnmarkItemRows();
}

void PSceneModel::SelectItem(_PItem* item, bool mark) {
    // Stills can be selected only in still mode, and other kinds only outside it.
    if (!item || (item->kind == kKindStill) != (editMode == kModeStill)) return;
    bool found = false;
    const int place = FindSortedPlace(selection, item, found);
    if (found) return;
    selection.Insert(item, place);
    if (!focusItem) SetFocusItem(item);
    if (mark) MarkRow(item, true);
}

void PSceneModel::DeselectItem(_PItem* item, bool unmark) {
    bool found = false;
    const int place = FindSortedPlace(selection, item, found);
    if (!found) return;
    selection.RemoveAt(place);
    // The focus passes to the item with the lowest address, not to the one selected first.
    if (focusItem == item) SetFocusItem(selection.GetCount() ? selection[0] : nullptr);
    if (unmark) MarkRow(item, false);
}

// Leaves out items with a selected ancestor: of a selected parent and child only the parent is
// added, so MoveSelection does not shift the child separately. The output is not emptied first,
// and what it already holds counts towards the result.
bool PSceneModel::GetSelectionRoots(SArray<_PItem*>& out) const {
    for (int i = 0; i < selection.GetCount(); i++) {
        _PItem* item = selection[i];
        bool hasSelectedAncestor = false;
        for (int k = 0; k < selection.GetCount() && !hasSelectedAncestor; k++)
            hasSelectedAncestor = k != i && item->HasAncestor(selection[k], kAncestorDepth);
        if (hasSelectedAncestor) continue;
        bool found = false;
        const int place = FindSortedPlace(out, item, found);
        if (!found) out.Insert(item, place);
    }
    return out.GetCount() > 0;
}

void PSceneModel::SelectGroups() {
    if (editMode != kModeScene || selection.GetCount() == 0) return;
    // SelectItem inserts into the selection during the loop, which would shift its indexes. The
    // copy also limits the search to relatives of the items chosen at the start.
    const SArray<_PItem*> chosen = selection;
    for (int r = 0; r < chosen.GetCount(); r++)
        for (int i = 0; i < items.GetCount(); i++) {
            _PItem* other = items[i];
            if (IsSelected(other)) continue;
            if (!chosen[r]->HasAncestor(other, kAncestorDepth) &&
                !other->HasAncestor(chosen[r], kAncestorDepth))
                continue;
            SelectItem(other, /*mark=*/true);
        }
}

void PSceneModel::MoveSelection(int dx, int dy) {
    if (editMode == kModeScene || editMode == kModeStill) {
        SArray<_PItem*> moved;
        if (editMode == kModeScene)
            GetSelectionRoots(moved);
        else
            moved = selection;
        for (int i = 0; i < moved.GetCount(); i++) {
            _PItem* item = moved[i];
            item->x += dx;
            item->y += dy;
            // A wall has a second end point, which must move along or the wall would change its
            // shape.
            if (item->kind == kKindWall) {
                item->x2 += dx;
                item->y2 += dy;
            }
            item->Save(/*withChildren=*/false, nullptr);
        }
        if (moved.GetCount()) m_host->RefreshShotPreviews();
    } else if (editMode == kModeGrid && gridItem) {
        SArray<_PCell*> cells;
        GetSelectedCells(cells);
        for (int i = 0; i < cells.GetCount(); i++) {
            _PCell* cell = cells[i];
            const int col = cell->col + dx;
            const int row = cell->row + dy;
            // A cell pushed past the limit is removed, not held at the edge.
            if (std::abs(col) > kMaxCellIndex || std::abs(row) > kMaxCellIndex) {
                RemoveCell(cell, /*markModified=*/true);
                continue;
            }
            // Looked up before the move, while the target place can still only hold another cell
            // or, for a zero move, this one.
            _PCell* there = gridItem->FindCell(gridItem->currentGrid, col, row);
            gridItem->MoveCell(cell, col, row);
            cell->Save(/*alsoBridged=*/true, nullptr);
            // An unselected cell at the target is replaced, but a selected one is about to move
            // itself. With cells in columns 3 and 4 moved by 1, the first lands on 4 while the
            // second is still there, and the second then goes to 5.
            if (there && there != cell && !there->selected)
                RemoveCell(there, /*markModified=*/true);
        }
        // Comes after the loop so that bridges are written with the final places.
        SaveBridgesToSelectedCells();
    } else if (editMode == kModePath && pathItem) {
        SArray<_PSpot*> spots;
        GetSelectedSpots(spots);
        for (int i = 0; i < spots.GetCount(); i++) {
            spots[i]->x += dx;
            spots[i]->y += dy;
            spots[i]->Save(nullptr);
        }
        if (spots.GetCount()) pathItem->RebuildPath();
    }
    m_host->FillPropertySheet();
}

// A bridge is written as the place of the cell it leads to: cells that lead to a
// moved cell are written again, or the document would keep its old place.
void PSceneModel::SaveBridgesToSelectedCells() {
    SArray<_PCell*>& grid = gridItem->grids[gridItem->currentGrid];
    for (int i = 0; i < grid.GetCount(); i++)
        for (int b = 0; b < grid[i]->bridges.GetCount(); b++)
            if (grid[i]->bridges[b]->selected) {
                grid[i]->Save(/*alsoBridged=*/false, nullptr);
                // One save covers all the cell's bridges, so the first match is enough.
                break;
            }
}

void PSceneModel::AdjustElevator(int delta) {
    if (editMode != kModeScene) return;
    // Unlike a move, this changes each selected item, including children of selected parents.
    for (int i = 0; i < selection.GetCount(); i++) {
        selection[i]->elevator += delta;
        selection[i]->Save(/*withChildren=*/false, nullptr);
    }
    m_host->FillPropertySheet();
}

void PSceneModel::ToggleLockSelected() {
    if (editMode != kModeScene) return;
    for (int i = 0; i < selection.GetCount(); i++) {
        // Each item flips its own state, so a mixed selection stays mixed.
        selection[i]->ideLocked = !selection[i]->ideLocked;
        selection[i]->Save(/*withChildren=*/false, nullptr);
    }
    m_host->FillPropertySheet();
}

void PSceneModel::ToggleHideSelected() {
    if (editMode != kModeScene) return;
    for (int i = 0; i < selection.GetCount(); i++) {
        if (selection[i]->kind == kKindStill) continue;
        selection[i]->ideVisible = !selection[i]->ideVisible;
        selection[i]->Save(/*withChildren=*/false, nullptr);
    }
    m_host->FillPropertySheet();
}

bool PSceneModel::FitShotsToView() {
    if (editMode != kModeScene || selection.GetCount() == 0) return false;
    // Divides screen distances into scene units. With zoom 2, sceneScale 0.5, a view at 100 and a
    // game 800 wide, k is 1, left is 100, right is 500 and w is 400.
    const float k = cameraZoom * sceneScale;
    const int left = TruncateToInt(float(cameraViewX) / k);
    const int top = TruncateToInt(float(cameraViewY) / k);
    const int right =
        TruncateToInt(float(cameraViewX + TruncateToInt(float(gameWidth) * sceneScale)) / k);
    const int bottom =
        TruncateToInt(float(cameraViewY + TruncateToInt(float(gameHeight) * sceneScale)) / k);
    const int w = std::max(0, right - left);
    const int h = std::max(0, bottom - top);
    bool changed = false;
    for (int i = 0; i < selection.GetCount(); i++) {
        _PItem* shot = selection[i];
        if (shot->kind != kKindShot) continue;
        // Shots are stored by their centre, so this example gives x = 300. The height serves only
        // to find the centre, as a shot keeps just its width.
        shot->x = left + w / 2;
        shot->y = top + h / 2;
        shot->width = w;
        shot->Save(/*withChildren=*/true, nullptr);
        changed = true;
    }
    // A selection without shots changes nothing, so the document is not marked as modified.
    if (!changed) return false;
    m_host->FillPropertySheet();
    m_host->RefreshShotPreviews();
    m_host->SetModified();
    return true;
}
