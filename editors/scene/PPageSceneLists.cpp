#include <cstring>

#include "core/text/SStringArray.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "gui/controls/SGuiButton.h"
#include "gui/controls/SGuiTab.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/text/SGuiText.h"
#include "scene/PSceneModelItem.h"

// The six item lists: selections that reach the view, the search filter, the
// tabs and the up and down buttons.

namespace {
// What a selection notification of a list carries in its record.
constexpr int kChangedRow = 0;
constexpr int kBecameSelected = 1;
constexpr int kExtendsSelection = 2;

bool ParamFlag(const XPARAM& x, int index) {
    return x.item[index] != nullptr;
}
} // namespace

bool PPageScene::OnItemListsNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, XPARAM* x) {
    if (!sender) return false;
    int kind = -1;
    for (size_t k = 0; k < itemLists.size(); k++)
        if (sender == itemLists[k]) kind = int(k);
    if (kind >= 0 && code == SGuiList::kNotifySelection) {
        // Changes the page makes itself are not the author's.
        if (wParam && x) OnItemListSelection(kind, *x);
        return true;
    }
    if (code == SGuiButton::kNotifyClicked && sender == searchClear) {
        if (search) search->SetText("");
        searchClear->Enable(false);
        FilterItemLists();
        return true;
    }
    if (code == SGuiButton::kNotifyClicked && (sender == upButton || sender == downButton)) {
        MoveCurrentEntry(sender == upButton);
        return true;
    }
    if (code == SGuiText::kNotifyChanged && sender == search) {
        FilterItemLists();
        return true;
    }
    if (code == SGuiTab::kNotifySelected && sender == tabs) {
        ShowItemListOfTab();
        return true;
    }
    return false;
}

void PPageScene::OnItemListSelection(int kind, const XPARAM& change) {
    SGuiList* list = GetItemList(kind);
    UpdateUpDownButtons();
    if (!view || !list) return;
    const ID row{uint32_t(reinterpret_cast<uintptr_t>(change.item[kChangedRow]))};
    if (ParamFlag(change, kBecameSelected)) {
        if (!ParamFlag(change, kExtendsSelection)) ClearOtherListSelections(list->id);
        view->SelectItem(GetRowItem(kind, row), /*mark=*/false);
    } else if (row < SGuiList::kRoot) {
        ClearOtherListSelections(list->id);
    } else {
        view->DeselectItem(GetRowItem(kind, row), /*unmark=*/false);
    }
    FillPropertySheet();
    view->Invalidate();
}

PSceneModel::_PItem* PPageScene::GetRowItem(int kind, ID row) const {
    SGuiList* list = GetItemList(kind);
    if (!list || !view || row < SGuiList::kFirstFree) return nullptr;
    if (kind == PSceneModel::kKindObject)
        return view->FindObject(list->GetSubText(row, SGuiList::kFirst).GetText());
    return static_cast<PSceneModel::_PItem*>(list->GetSubPtr(row, SGuiList::kFirst));
}

void PPageScene::ClearOtherListSelections(uint32_t listId) {
    for (SGuiList* list : itemLists)
        if (list && list->id != listId)
            list->SelectItem(SGuiList::kNone, /*show=*/false, /*user=*/false, /*notify=*/true);
    if (view) view->ClearSelection(/*unmark=*/false);
    SetModeTitle("");
}

int PPageScene::GetShownListKind() const {
    if (!tabs) return -1;
    const int index = tabs->GetTabIndex(tabs->selectedId);
    return index >= 0 && index < int(itemLists.size()) ? index : -1;
}

void PPageScene::UpdateUpDownButtons() {
    if (upButton) upButton->Enable(false);
    if (downButton) downButton->Enable(false);
    SString text;
    if (search) search->GetText(text);
    SGuiList* list = GetItemList(GetShownListKind());
    if (!text.IsEmpty() || !list || list->currentRow < SGuiList::kRoot ||
        list->extraSelection.GetCount() > 0)
        return;
    const SGuiListItem* row = list->GetItem(list->currentRow);
    if (!row) return;
    if (upButton) upButton->Enable(row->GetPrevSibling() != nullptr);
    if (downButton) downButton->Enable(row->GetNextSibling() != nullptr);
}

void PPageScene::MoveCurrentEntry(bool up) {
    const int kind = GetShownListKind();
    SGuiList* list = GetItemList(kind);
    const SGuiListItem* row =
        list && list->currentRow >= SGuiList::kRoot ? list->GetItem(list->currentRow) : nullptr;
    const SGuiListItem* other = !row ? nullptr : up ? row->GetPrevSibling() : row->GetNextSibling();
    if (!view || !other) return;
    PSceneModel::_PItem* moved = GetRowItem(kind, row->id);
    PSceneModel::_PItem* passed = GetRowItem(kind, other->id);
    bool swapped = false;
    switch (kind) {
    case PSceneModel::kKindObject:
        swapped =
            moved && passed && view->SwapObjects(moved->name.GetText(), passed->name.GetText());
        break;
    case PSceneModel::kKindLabel:
        swapped = view->SwapLabels(moved, passed);
        break;
    case PSceneModel::kKindDoor:
        swapped = view->SwapDoors(moved, passed);
        break;
    case PSceneModel::kKindShot:
        swapped = view->SwapShots(moved, passed);
        break;
    case PSceneModel::kKindWall:
        swapped = view->SwapWalls(moved, passed);
        break;
    default:
        swapped = view->SwapBokehs(moved, passed);
        break;
    }
    UpdateUpDownButtons();
    if (!swapped) return;
    SetModified();
    view->Invalidate();
}

void PPageScene::FilterItemLists() {
    SString text;
    if (search) search->GetText(text);
    for (size_t kind = 0; kind < itemLists.size(); kind++) {
        SGuiList* list = itemLists[kind];
        if (!list) continue;
        if (text.IsEmpty()) {
            list->ShowItem(SGuiList::kAll, /*show=*/true, false, false, /*update=*/true);
            continue;
        }
        const SArray<ID> selected = list->GetSelection();
        list->ShowItem(SGuiList::kAll, /*show=*/false, false, false, /*update=*/false);
        SArray<ID> found;
        list->FindItemsContaining(text.GetText(), SGuiList::kFirst, SGuiList::kRoot,
                                  /*recursive=*/false, /*matchCase=*/false, &found);
        for (int i = 0; i < found.GetCount(); i++)
            list->ShowItem(found[i], /*show=*/true, false, false, /*update=*/false);
        list->UpdateLayout();
        for (int i = 0; i < selected.GetCount(); i++) {
            const SGuiListItem* row = list->GetItem(selected[i]);
            if (!row || row->visible) continue;
            PSceneModel::_PItem* item = GetRowItem(int(kind), row->id);
            list->RemoveFromSelection(row->id, /*user=*/false);
            if (view && item) view->DeselectItem(item, /*unmark=*/false);
        }
    }
    UpdateUpDownButtons();
    if (searchClear) searchClear->Enable(!text.IsEmpty());
    if (view) view->Invalidate();
}

void PPageScene::ShowItemListOfTab() {
    const int kind = GetShownListKind();
    if (kind >= 0 && itemListCell) {
        itemListCell->SetPage(kind);
        if (window) window->LayoutCells(nullptr, /*recompute=*/true);
    }
    UpdateUpDownButtons();
    if (window) window->Invalidate();
}

void PPageScene::ListRowNames(int kind, SStringArray& names, const char* leaveOut) const {
    const SGuiList* list = GetItemList(kind);
    if (!list || !list->root) return;
    const int start = names.GetCount();
    for (const auto& row : list->root->children) {
        const SString text = list->GetSubText(row->id, SGuiList::kFirst);
        if (!leaveOut || strcmp(text.GetText(), leaveOut) != 0)
            names.AddSortedUnique(text.GetText(), start);
    }
}

void PPageScene::ListObjectNames(SStringArray& names, const char* leaveOut) const {
    ListRowNames(PSceneModel::kKindObject, names, leaveOut);
}

void PPageScene::ListLabelNames(SStringArray& names) const {
    ListRowNames(PSceneModel::kKindLabel, names, nullptr);
}

void PPageScene::ListDoorNames(SStringArray& names) const {
    ListRowNames(PSceneModel::kKindDoor, names, nullptr);
}

void PPageScene::ListBokehNames(SStringArray& names) const {
    ListRowNames(PSceneModel::kKindBokeh, names, nullptr);
}
