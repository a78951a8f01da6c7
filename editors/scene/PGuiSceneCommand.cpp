#include "core/base/Numbers.h"
#include "core/text/SString.h"
#include "editors/role/PGuiRole.h"
#include "editors/role/PPageRole.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "graph/SGraphBoard.h"
#include "gui/list/SGuiMenu.h"
#include "project/NameConverters.h"
#include "roles/PRoleBox.h"
#include "roles/RoleTypes.h"
#include "scene/PSceneHost.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "shell/PShell.h"

namespace {

constexpr int kCellSide = 16;
constexpr int kFirstGridCommand = 1001;
constexpr int kFirstPathCommand = 2001;
constexpr int kFirstAnimCommand = 10000;
constexpr int kAnimGroupStride = 100;

// What an event command adds: the box type and the items it takes.
struct ROLE_EVENT {
    int command;
    int type;
    bool objects;
    bool labels;
    bool doors;
    const char* objectKey;
};
constexpr ROLE_EVENT kRoleEvents[] = {
    {PGuiScene::kCommandEventSelect, kRoleEventSelect, true, false, false, "obj"},
    {PGuiScene::kCommandEventLabel, kRoleEventLabel, false, true, false, nullptr},
    {PGuiScene::kCommandEventDoor, kRoleEventDoor, false, false, true, nullptr},
    {PGuiScene::kCommandEventUse, kRoleEventUse, true, false, false, "obj2"},
    {PGuiScene::kCommandEventUseLabel, kRoleEventUseLabel, true, true, false, "obj"},
    {PGuiScene::kCommandEventDetach, kRoleEventDetach, true, false, false, "obj"},
    {PGuiScene::kCommandEventDrag, kRoleEventDrag, true, false, false, "obj"},
    {PGuiScene::kCommandEventDrop, kRoleEventDrop, true, false, false, "obj"},
    {PGuiScene::kCommandEventCellIn, kRoleEventCell, true, false, false, "obj"},
    {PGuiScene::kCommandEventCellOut, kRoleEventCell, true, false, false, "obj"},
    {PGuiScene::kCommandEventSpot, kRoleEventSpot, true, false, false, "obj"},
};

const ROLE_EVENT* FindRoleEvent(int command) {
    for (const ROLE_EVENT& event : kRoleEvents)
        if (event.command == command) return &event;
    return nullptr;
}

const ROLE_EVENT* FindRoleEventOfType(int type) {
    for (const ROLE_EVENT& event : kRoleEvents)
        if (event.type == type) return &event;
    return nullptr;
}

} // namespace

void PGuiScene::OnCommand(SGuiMenu* menu, int id, int /*parameter*/) {
    const bool selected = selection.GetCount() > 0;
    bool repaint = true;
    switch (id) {
    case kCommandOpenAsset:
        if (selection.GetCount() != 1 || selection[0]->kind != kKindObject || !HasApp()) return;
        GetApp().OpenAsset(selection[0]->name.GetText());
        break;
    case kCommandExit:
        EnterSceneEditing();
        break;
    case kCommandEditGrids:
    case kCommandEditPaths:
        if (editMode != kModeScene || !selected) return;
        if (id == kCommandEditGrids)
            EnterGridEditing(focusItem);
        else
            EnterPathEditing(focusItem);
        break;
    case kCommandSelectGroups:
        if (editMode != kModeScene || !selected) return;
        SelectGroups();
        FillSheet();
        break;
    case kCommandAddCell: {
        if (editMode != kModeGrid || !gridItem) return;
        const int col = GetCellIndex(contextPoint.x);
        const int row = GetCellIndex(contextPoint.y);
        if (!gridItem->FindCell(-1, col, row) && AddCell(gridItem, col, row)) FillSheet();
        break;
    }
    case kCommandRemoveCells: {
        if (editMode != kModeGrid) return;
        SArray<_PCell*> cells;
        GetSelectedCells(cells);
        if (cells.GetCount() == 0) return;
        for (int i = 0; i < cells.GetCount(); i++)
            RemoveCell(cells[i], /*markModified=*/true);
        FillSheet();
        break;
    }
    case kCommandDefaultPosition:
        if (editMode == kModeGrid)
            SetDefaultPositionAtCell(contextPoint.x, contextPoint.y);
        else if (editMode == kModePath)
            SetDefaultPositionAtSpot(GetFirstSelectedSpot());
        break;
    case kCommandFillCells: {
        if (editMode != kModeGrid || !gridItem) return;
        const int col = GetCellIndex(contextPoint.x);
        const int row = GetCellIndex(contextPoint.y);
        if (!gridItem->FindCell(-1, col, row)) FillEmptyCells(gridItem, col, row);
        break;
    }
    case kCommandAddBridge:
    case kCommandAddDirBridge:
        AddBridge(id == kCommandAddDirBridge);
        break;
    case kCommandClearBridges:
        ClearBridges();
        break;
    case kCommandAddSpot:
        if (editMode != kModePath || !pathItem) return;
        AddSpot(pathItem, contextPoint.x, contextPoint.y, -1);
        FillSheet();
        break;
    case kCommandRemoveSpots: {
        if (editMode != kModePath) return;
        SArray<_PSpot*> spots;
        GetSelectedSpots(spots);
        if (spots.GetCount() == 0) return;
        for (int i = 0; i < spots.GetCount(); i++)
            RemoveSpot(spots[i], /*rebuild=*/true);
        FillSheet();
        break;
    }
    case kCommandAddStills: {
        if (editMode != kModeStill) EnterStillEditing();
        if (auto* page = dynamic_cast<PPageScene*>(&GetHost())) page->ImportStills();
        break;
    }
    case kCommandReplaceStill:
    case kCommandCloneStill: {
        auto* page = dynamic_cast<PPageScene*>(&GetHost());
        if (editMode != kModeStill || !selected || !page) return;
        if (id == kCommandReplaceStill)
            page->ReplaceStill(focusItem);
        else
            page->CloneStillAsObject(focusItem);
        break;
    }
    case kCommandResizeScale:
        if (editMode == kModeScene) ResizeScale();
        return;
    case kCommandDelete:
        DeleteSelection();
        return;
    case kCommandNewDepthKey:
    case kCommandDeleteDepthKey:
        if (editMode != kModeGrid || !gridItem) return;
        if (!(id == kCommandNewDepthKey ? AddDepthKeyAtContextRow()
                                        : gridItem->depthCurve.RemoveKey(contextKey)))
            return;
        gridItem->depthCurve.Store(nullptr);
        GetHost().SetModified();
        break;
    case kCommandStatic:
        for (int i = 0; i < selection.GetCount(); i++)
            selection[i]->ReleaseImages();
        break;
    default:
        if (const ROLE_EVENT* event = FindRoleEvent(id)) {
            repaint = AddRoleEvent(event->type, id == kCommandEventCellOut);
        } else if (id >= kFirstGridCommand && id < kFirstGridCommand + kGridCount) {
            SelectGrid(id - kFirstGridCommand);
        } else if (id >= kFirstPathCommand && id < kFirstPathCommand + kPathCount) {
            SelectPath(id - kFirstPathCommand);
        } else if (id >= kFirstAnimCommand) {
            if (!selected || !menu || !animMenu) return;
            const int direction = GetDirectionOfName(menu->GetItemText(id).GetText());
            const int group =
                (id - kFirstAnimCommand) / kAnimGroupStride * kAnimGroupStride + kFirstAnimCommand;
            const SString anim = animMenu->GetItemText(group);
            for (int i = 0; i < selection.GetCount(); i++)
                selection[i]->PlayAnimation(anim.GetText(), direction);
        } else {
            return;
        }
        break;
    }
    if (repaint) Repaint();
}

// Keys stay ordered by row: a new one goes before the first key below it.
bool PGuiScene::AddDepthKeyAtContextRow() {
    _PDepth& depth = gridItem->depthCurve;
    const int64_t y = int64_t(contextRow) * kCellSide;
    int index = -1;
    for (int i = 0; i < depth.GetCount(); i++) {
        if (depth.keyRows[i] == y) return false;
        if (index < 0 && depth.keyRows[i] > y) index = i;
    }
    depth.AddKeyAtRow(contextRow, index);
    return true;
}

// An item whose condition fails gets no box; the answer is whether any did.
bool PGuiScene::AddRoleEvent(int type, bool out) {
    auto* page = dynamic_cast<PPageScene*>(&GetHost());
    const ROLE_EVENT* event = FindRoleEventOfType(type);
    if (!page || !event || !HasApp()) return false;
    const SString role = page->GetLinkedRole();
    if (role.IsEmpty() || !GetApp().OpenAsset(role.GetText(), nullptr, nullptr, false))
        return false;
    PPageRole* rolePage = GetApp().GetPageRole();
    PGuiRole* roleView = rolePage ? rolePage->GetView() : nullptr;
    if (!roleView) return false;
    int added = 0;
    const SArray<_PItem*> chosen = selection;
    for (int i = 0; i < chosen.GetCount(); i++) {
        const _PItem* item = chosen[i];
        const bool accepted = (item->kind == kKindObject && event->objects) ||
                              (item->kind == kKindLabel && event->labels) ||
                              (item->kind == kKindDoor && event->doors);
        if (!accepted) continue;
        SString cellName;
        SString spotName;
        if (type == kRoleEventCell) {
            SArray<_PCell*> cells;
            GetSelectedCells(cells);
            if (editMode != kModeGrid || !gridItem || cells.GetCount() != 1 || !cells[0]->event)
                continue;
            cellName = cells[0]->name;
        } else if (type == kRoleEventSpot) {
            SArray<_PSpot*> spots;
            GetSelectedSpots(spots);
            if (editMode != kModePath || !pathItem || spots.GetCount() != 1) continue;
            spotName = spots[0]->name;
        }
        PRoleBox* box = roleView->AddBox(type, nullptr);
        if (!box) continue;
        if (type == kRoleEventCell) {
            box->SetParam("obj", gridItem->name);
            box->SetParam("cell", cellName);
            box->SetParam("mode", out ? "OUT" : "IN");
        } else if (type == kRoleEventSpot) {
            box->SetParam("obj", pathItem->name);
            box->SetParam("spot", spotName);
        } else if (item->kind == kKindLabel) {
            box->SetParam("label", item->name);
        } else if (item->kind == kKindDoor) {
            box->SetParam("door", item->name);
        } else {
            box->SetParam(event->objectKey, item->name);
        }
        box->UpdateLayout();
        if (box->board) box->board->SelectBox(box, /*record=*/false);
        added++;
    }
    return added > 0;
}
