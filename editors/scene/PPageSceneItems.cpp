#include <iterator>

#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "gui/list/SGuiList.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "scene/PSceneModelItem.h"
#include "shell/EditorIcons.h"
#include "shell/PShell.h"

// What the view's edits ask of the page's item lists and mode controls.

namespace {
struct MODE_DISPLAY {
    const char* caption;
    int icon;
};
constexpr MODE_DISPLAY kModeDisplays[] = {
    {"Scene editing", 173}, {"Grid editing", 172}, {"Path editing", 174}, {"Still editing", 175}};
} // namespace

SGuiList* PPageScene::GetItemList(int kind) const {
    return kind >= 0 && kind < int(itemLists.size()) ? itemLists[size_t(kind)] : nullptr;
}

void PPageScene::AddItemRow(int kind, const SString& name, PSceneModel::_PItem* item) {
    SGuiList* items = GetItemList(kind);
    if (!items) return;
    const ID row =
        items->AddTextItem(name.GetText(), SGuiList::kRoot, SGuiList::kLast, SGuiList::kFirst);
    items->SetSubPtr(row, item, SGuiList::kFirst);
}

void PPageScene::MarkItemRow(int kind, PSceneModel::_PItem* item, bool mark) {
    SGuiList* items = GetItemList(kind);
    if (!items) return;
    const ID row = items->FindItemByPtr(item, SGuiList::kFirst, SGuiList::kRoot);
    if (row < SGuiList::kRoot) return;
    if (mark)
        items->AddToSelection(row, /*user=*/false);
    else
        items->RemoveFromSelection(row, /*user=*/false);
}

void PPageScene::UnmarkItemRows() {
    for (SGuiList* items : itemLists)
        if (items)
            items->SelectItem(SGuiList::kNone, /*show=*/false, /*user=*/false, /*notify=*/false);
}

// Objects are found by the name their row shows, the others by their place.
void PPageScene::RemoveItemRow(int kind, int index, const SString& name) {
    SGuiList* items = GetItemList(kind);
    if (!items) return;
    ID row;
    if (kind == PSceneModel::kKindObject) {
        row = items->FindItemByText(name.GetText(), SGuiList::kFirst, SGuiList::kRoot,
                                    /*recursive=*/false, /*matchCase=*/true);
    } else {
        SArray<ID> rows;
        items->GetChildren(&rows, SGuiList::kRoot, /*recursive=*/false);
        if (index >= 0 && index < rows.GetCount()) row = rows[index];
    }
    if (row < SGuiList::kRoot) return;
    items->RemoveItem(row, /*notify=*/false, nullptr);
    items->SelectItem(SGuiList::kNone, /*show=*/false, /*user=*/false, /*notify=*/false);
}

void PPageScene::SwapItemRows(int kind, PSceneModel::_PItem* a, PSceneModel::_PItem* b) {
    SGuiList* items = GetItemList(kind);
    if (!items) return;
    const ID first = items->FindItemByPtr(a, SGuiList::kFirst, SGuiList::kRoot);
    const ID second = items->FindItemByPtr(b, SGuiList::kFirst, SGuiList::kRoot);
    if (first < SGuiList::kRoot || second < SGuiList::kRoot) return;
    items->SetSubText(first, b->name.GetText(), SGuiList::kFirst);
    items->SetSubPtr(first, b, SGuiList::kFirst);
    items->SetSubText(second, a->name.GetText(), SGuiList::kFirst);
    items->SetSubPtr(second, a, SGuiList::kFirst);
    items->SelectItem(second, /*show=*/true, /*user=*/false, /*notify=*/false);
}

void PPageScene::ShowMode(int mode, const char* title, const char* number) {
    if (mode < 0 || mode >= int(std::size(kModeDisplays))) return;
    if (modeCaption) modeCaption->SetText(kModeDisplays[mode].caption);
    if (modeIcon) modeIcon->SetSurface(GetEditorIcon(kFirstEditorIcon + kModeDisplays[mode].icon));
    SetModeTitle(title);
    SetModeNumber(number);
    ShowItemLists(mode == PSceneModel::kModeScene);
    RefreshGridObjectList();
}

void PPageScene::SetModeNumber(const char* number) {
    if (modeNumber) modeNumber->SetText(number);
}

void PPageScene::SetModified() {
    if (HasApp()) GetApp().SetModified(true);
}

bool PPageScene::AskInput(const char* caption, SString& text) {
    return HasApp() && GetApp().GetProject().GetHost().ShowInputBox(caption, text, 0, 0);
}
