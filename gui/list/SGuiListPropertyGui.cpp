#include "gui/list/SGuiListPropertyGui.h"

#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"

namespace {

constexpr WPARAM kKeyEnter = 13;
constexpr WPARAM kKeyEscape = 27;

} // namespace

SGuiListPropertyGui::SGuiListPropertyGui(SGuiListSub* editedCell) : cell(editedCell) {}

SGuiBase* SGuiListPropertyGui::GetEditControl() const {
    return rootCell.control.get();
}

void SGuiListPropertyGui::Close(bool cancel) {
    if (!handle || !shown || !cell) return;
    Show(false);
    SGuiList* list = cell->row ? cell->row->list : nullptr;
    // The commit tells the owner, who may rebuild the list: the cell is left
    // alone once cells went, and this window is then kept by the list.
    cell->CommitValue(cancel);
    if (list) list->SetFocus();
}

int64_t SGuiListPropertyGui::OnNotify(SGuiBase*, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    if (code == kNotifyFocusLost && wParam == 0) {
        Close(/*cancel=*/false);
        return -1;
    }
    if (code == kNotifyKeyDown && (wParam == kKeyEnter || wParam == kKeyEscape)) {
        Close(/*cancel=*/wParam == kKeyEscape);
        return 1;
    }
    return 0;
}
