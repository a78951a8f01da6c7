#include <algorithm>

#include "core/base/Numbers.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "editors/scene/PSheetObj.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "shell/PShell.h"

namespace {

constexpr int kCtrlShift = kModifierCtrl | kModifierShift;
constexpr int kKeyF4 = VK_F1 + 3;
constexpr int kLastNumpadGrid = VK_NUMPAD0 + PSceneModel::kGridCount - 1;
// A new wall's second end lies this far right and down of the pointer.
constexpr int kNewWallSpan = 100;
constexpr const char* kEmptiedSpotName = "SPOT";

bool IsSceneOrStill(int mode) {
    return mode == PSceneModel::kModeScene || mode == PSceneModel::kModeStill;
}

bool ListsBridgeTo(const PSceneModel::_PCell& cell, const PSceneModel::_PCell* other) {
    for (int i = 0; i < cell.bridges.GetCount(); i++)
        if (cell.bridges[i] == other) return true;
    return false;
}

} // namespace

void PGuiScene::ReadPointer(VEC2& point) const {
    GetCursorPos(point);
}

VEC2 PGuiScene::ReadScenePointer() const {
    VEC2 point;
    ReadPointer(point);
    return ViewToScene(point);
}

void PGuiScene::SelectOnlySpot(_PSpot* spot) {
    ClearSpotSelection();
    if (spot) spot->selected = true;
}

void PGuiScene::SelectAllItems(bool withLocked) {
    ClearSelection(/*unmark=*/true);
    for (int i = 0; i < items.GetCount(); i++) {
        _PItem* item = items[i];
        if (item->ideVisible && (withLocked || !item->ideLocked)) SelectItem(item, /*mark=*/true);
    }
    FillSheet();
}

// The page makes new items; a view without a page adds them itself.
PGuiScene::_PItem* PGuiScene::NewItemOfKind(int kind) {
    auto* page = dynamic_cast<PPageScene*>(&GetHost());
    switch (kind) {
    case kKindLabel:
        return page ? page->NewLabel() : AddLabel();
    case kKindDoor:
        return page ? page->NewDoor() : AddDoor();
    case kKindShot:
        return page ? page->NewShot() : AddShot();
    case kKindWall:
        return page ? page->NewWall() : AddWall();
    case kKindBokeh:
        return page ? page->NewBokeh() : AddBokeh();
    default:
        return nullptr;
    }
}

// The page makes the item selected alone; the pointer, when it is over the
// view, places it.
void PGuiScene::PlaceNewItem(_PItem* item, bool wall) {
    if (!item) return;
    ClearSelection(/*unmark=*/true);
    SelectItem(item, /*mark=*/true);
    VEC2 pointer{-1, -1};
    ReadPointer(pointer);
    const VEC2 area = GetHost().GetViewSize();
    if (GetWindow() && pointer.x >= 0 && pointer.y >= 0 && pointer.x < area.x &&
        pointer.y < area.y) {
        const VEC2 at = ViewToScene(pointer);
        item->x = at.x;
        item->y = at.y;
        if (wall) {
            item->x2 = SaturateToInt(int64_t(at.x) + kNewWallSpan);
            item->y2 = SaturateToInt(int64_t(at.y) + kNewWallSpan);
        }
    }
    item->Save(/*withChildren=*/false, nullptr);
    FillSheet();
    GetHost().SetModified();
}

void PGuiScene::OnBackspace() {
    if (editMode == kModeGrid) {
        SArray<_PCell*> cells;
        GetSelectedCells(cells);
        if (cells.GetCount() == 0 || !HasApp() ||
            !GetApp().AskYesNo("Are you sure to empty all selected cells?"))
            return;
        for (int i = 0; i < cells.GetCount(); i++) {
            cells[i]->Clear();
            cells[i]->Save(/*alsoBridged=*/false, nullptr);
        }
    } else if (editMode == kModePath) {
        SArray<_PSpot*> spots;
        GetSelectedSpots(spots);
        if (spots.GetCount() == 0 || !HasApp() ||
            !GetApp().AskYesNo("Are you sure to empty all selected spots?"))
            return;
        for (int i = 0; i < spots.GetCount(); i++) {
            spots[i]->name = kEmptiedSpotName;
            spots[i]->speed = 0;
            spots[i]->pause = 0;
            spots[i]->zoom = 0;
            spots[i]->Save(nullptr);
        }
    } else {
        return;
    }
    FillSheet();
    GetHost().SetModified();
    Repaint();
}

void PGuiScene::CopyCellsOrSpots() {
    if (editMode == kModeGrid) {
        SArray<_PCell*> cells;
        GetSelectedCells(cells);
        if (cells.GetCount() == 0) return;
        for (int i = 0; i < clipCells.GetCount(); i++)
            delete clipCells[i];
        clipCells.RemoveAll();
        for (int i = 0; i < cells.GetCount(); i++)
            clipCells.Add(new _PCell(*cells[i]));
    } else if (editMode == kModePath) {
        SArray<_PSpot*> spots;
        GetSelectedSpots(spots);
        if (spots.GetCount() == 0) return;
        for (int i = 0; i < clipSpots.GetCount(); i++)
            delete clipSpots[i];
        clipSpots.RemoveAll();
        for (int i = 0; i < spots.GetCount(); i++) {
            auto* copy = new _PSpot(*spots[i]);
            copy->json = nullptr;
            clipSpots.Add(copy);
        }
    }
}

void PGuiScene::PasteCellsOrSpots() {
    if (editMode == kModeGrid && gridItem && clipCells.GetCount() > 0) {
        ClearCellSelection();
        for (int i = 0; i < clipCells.GetCount(); i++) {
            const _PCell* source = clipCells[i];
            _PCell* cell = gridItem->FindCell(-1, source->col, source->row);
            if (!cell) cell = AddCellCopy(gridItem, source);
            if (cell) cell->selected = true;
        }
        FillSheet();
        Repaint();
    } else if (editMode == kModePath && pathItem && clipSpots.GetCount() > 0) {
        ClearSpotSelection();
        for (int i = 0; i < clipSpots.GetCount(); i++)
            if (_PSpot* spot = AddSpotCopy(pathItem, clipSpots[i])) spot->selected = true;
        pathItem->RebuildPath();
        FillSheet();
        Repaint();
    }
}

void PGuiScene::StepSpotSelection(bool forward) {
    if (editMode != kModePath || !pathItem) return;
    const SArray<_PSpot*>& spots = pathItem->paths[size_t(pathItem->currentPath)];
    const int count = spots.GetCount();
    if (count == 0) return;
    const _PSpot* first = GetFirstSelectedSpot();
    int index = 0;
    if (first) {
        const int at = pathItem->FindSpotIndex(first);
        index = forward ? (at + 1) % count : (at + count - 1) % count;
    }
    SelectOnlySpot(spots[index]);
    FillSheet();
    Repaint();
}

void PGuiScene::InsertSpotAfterSelected() {
    if (!pathItem) return;
    SArray<_PSpot*> chosen;
    GetSelectedSpots(chosen);
    if (chosen.GetCount() != 1) return;
    const SArray<_PSpot*>& spots = pathItem->paths[size_t(pathItem->currentPath)];
    const int at = pathItem->FindSpotIndex(chosen[0]);
    if (at < 0 || at >= spots.GetCount() - 1) return;
    const _PSpot* a = spots[at];
    const _PSpot* b = spots[at + 1];
    _PSpot* added =
        AddSpot(pathItem, int((int64_t(a->x) + b->x) / 2), int((int64_t(a->y) + b->y) / 2), at + 1);
    if (!added) return;
    SelectOnlySpot(added);
    FillSheet();
    Repaint();
}

void PGuiScene::OnCellBridgeKey() {
    if (!gridItem) return;
    SArray<_PCell*> cells;
    GetSelectedCells(cells);
    const bool empty = gridItem->grids[size_t(gridItem->currentGrid)].GetCount() == 0;
    if (!empty && cells.GetCount() == 2 &&
        (ListsBridgeTo(*cells[0], cells[1]) || ListsBridgeTo(*cells[1], cells[0])))
        ClearBridges();
    else
        AddBridge(/*oneWay=*/false);
    Repaint();
}

void PGuiScene::OnKeyDown(int key) {
    const int modifiers = int(GetKeyModifiers());
    const bool plain = modifiers == 0;
    const bool shift = modifiers == kModifierShift;
    const bool ctrl = modifiers == kModifierCtrl;
    bool repaint = true;
    switch (key) {
    case VK_BACK:
        if (plain) OnBackspace();
        repaint = false;
        break;
    case VK_RETURN:
        if (plain && editMode == kModeScene)
            repaint = EditItem(focusItem, false);
        else if (plain)
            EnterSceneEditing();
        else if (shift && editMode == kModeScene)
            EditItem(focusItem, true);
        else
            repaint = false;
        break;
    case VK_ESCAPE:
        if (plain && editMode == kModeScene)
            ClearSelection(/*unmark=*/true);
        else if (plain && editMode == kModeGrid)
            ClearCellSelection();
        else
            repaint = false;
        if (repaint) FillSheet();
        break;
    case VK_SPACE:
        if (!plain)
            repaint = false;
        else if (editMode == kModeScene)
            repaint = FitShotsToView();
        else if (editMode == kModeGrid) {
            const VEC2 at = ReadScenePointer();
            repaint = SetDefaultPositionAtCell(at.x, at.y);
        } else if (editMode == kModePath)
            repaint = SetDefaultPositionAtSpot(GetFirstSelectedSpot());
        else
            repaint = false;
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (plain) StepSpotSelection(key == VK_NEXT);
        repaint = false;
        break;
    case VK_END:
    case VK_HOME: {
        repaint = false;
        if (!plain || editMode != kModePath || !pathItem) break;
        const SArray<_PSpot*>& spots = pathItem->paths[size_t(pathItem->currentPath)];
        if (spots.GetCount() == 0) break;
        SelectOnlySpot(spots[key == VK_HOME ? 0 : spots.GetCount() - 1]);
        FillSheet();
        repaint = true;
        break;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        const int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
        const int dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
        if (plain) {
            MoveSelection(dx, dy);
            GetHost().SetModified();
        } else if (shift && dx != 0 && editMode == kModePath) {
            MoveSelectedSpot(dx);
            GetHost().SetModified();
        } else if (shift && dy != 0 && editMode == kModeScene) {
            AdjustElevator(dy);
            GetHost().RefreshShotPreviews();
            GetHost().SetModified();
        } else {
            repaint = false;
        }
        break;
    }
    case VK_INSERT:
        if (plain && editMode == kModePath) InsertSpotAfterSelected();
        if (auto* page = dynamic_cast<PPageScene*>(&GetHost());
            plain && editMode == kModeStill && page)
            page->ImportStills();
        repaint = false;
        break;
    case VK_DELETE:
        if (plain) DeleteSelection();
        repaint = false;
        break;
    case 'A':
        if (plain)
            ResetCameraAndFit(/*fit=*/true);
        else if ((ctrl || modifiers == kCtrlShift) && IsSceneOrStill(editMode))
            SelectAllItems(modifiers == kCtrlShift);
        else if (ctrl && editMode == kModeGrid && gridItem) {
            const SArray<_PCell*>& cells = gridItem->grids[size_t(gridItem->currentGrid)];
            for (int i = 0; i < cells.GetCount(); i++)
                cells[i]->selected = true;
            FillSheet();
        } else if (ctrl && editMode == kModePath && pathItem) {
            const SArray<_PSpot*>& spots = pathItem->paths[size_t(pathItem->currentPath)];
            for (int i = 0; i < spots.GetCount(); i++)
                spots[i]->selected = true;
            FillSheet();
        } else
            repaint = false;
        break;
    case 'B':
        if (plain && editMode == kModeScene)
            PlaceNewItem(NewItemOfKind(kKindBokeh), false);
        else if (plain && editMode == kModeGrid)
            OnCellBridgeKey();
        else if (shift && editMode == kModeGrid)
            AddBridge(/*oneWay=*/true);
        else
            repaint = false;
        break;
    case 'C':
        if (ctrl && IsSceneOrStill(editMode))
            CopyItems();
        else if (ctrl)
            CopyCellsOrSpots();
        repaint = false;
        break;
    case 'D':
    case 'L':
    case 'S':
    case 'W':
        if (!plain) {
            repaint = false;
            break;
        }
        PlaceNewItem(NewItemOfKind(key == 'D'   ? kKindDoor
                                   : key == 'L' ? kKindLabel
                                   : key == 'S' ? kKindShot
                                                : kKindWall),
                     key == 'W');
        break;
    case 'F':
        if (plain)
            GetHost().ZoomToFit();
        else
            repaint = false;
        break;
    case 'G':
        if (ctrl) {
            SelectGroups();
            FillSheet();
        } else
            repaint = false;
        break;
    case 'K':
    case 'V':
        if (plain) {
            if (key == 'K')
                ToggleLockSelected();
            else
                ToggleHideSelected();
            GetHost().SetModified();
        } else if (key == 'V' && ctrl && IsSceneOrStill(editMode))
            PasteItems();
        else if (key == 'V' && ctrl)
            PasteCellsOrSpots();
        else
            repaint = false;
        break;
    case 'O':
        if (plain && HasApp()) GetApp().ShowSheet(PSheetObj::kSheetIndex, 0, 0, nullptr);
        repaint = false;
        break;
    case 'R':
        if (ctrl && editMode == kModeScene) ResizeScale();
        repaint = false;
        break;
    case 'X':
        repaint = false;
        if (!ctrl) break;
        if (editMode == kModeGrid) {
            SArray<_PCell*> cells;
            GetSelectedCells(cells);
            if (cells.GetCount() == 0) break;
            CopyCellsOrSpots();
            for (int i = 0; i < cells.GetCount(); i++)
                RemoveCell(cells[i], /*markModified=*/true);
        } else if (editMode == kModePath && pathItem) {
            SArray<_PSpot*> spots;
            GetSelectedSpots(spots);
            if (spots.GetCount() == 0) break;
            CopyCellsOrSpots();
            for (int i = 0; i < spots.GetCount(); i++)
                RemoveSpot(spots[i], /*rebuild=*/false);
            pathItem->RebuildPath();
        } else {
            break;
        }
        FillSheet();
        repaint = true;
        break;
    case kKeyF4:
        repaint = false;
        if (editMode == kModeStill || selection.GetCount() != 1 || !focusItem ||
            focusItem->kind != kKindObject || !HasApp())
            break;
        GetApp().OpenAsset(focusItem->name.GetText());
        GetApp().GetMainWindow().Invalidate();
        break;
    default:
        repaint = false;
        if (plain && key >= VK_NUMPAD0 && key <= kLastNumpadGrid) {
            const int n = key - VK_NUMPAD0;
            if (editMode == kModeGrid)
                SelectGrid(n);
            else if (editMode == kModePath)
                SelectPath(n);
            else if (selection.GetCount() == 1 && selection[0]->kind == kKindObject)
                selection[0]->currentGrid = n;
            repaint = true;
        }
        break;
    }
    if (repaint) Repaint();
}
