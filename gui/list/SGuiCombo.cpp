/*
 * Shows one line of text and opens a list of choices in a popup window. The combo owns the popup,
 * the popup's root cell owns the list, and the list member only points into it. A choice in the
 * list travels through OnNotify to ShowCurrent, which takes over the text, tells the combo's owner
 * and repaints; selection by code silences the list and calls ShowCurrent directly. Where Create
 * makes no popup, list stays null, so the entry methods test it first.
 */
#include "gui/list/SGuiCombo.h"

#include <algorithm>

#include "core/text/SStringArray.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "platform/Focus.h"
#include "platform/WindowPosition.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kTextInset = 2;

} // namespace

// The popup's window: a plain framework window.
class SGuiCombo::_SPopupList : public SGui {};

// The entries: Enter, Escape, a release and the loss of the focus hide the popup;
// the combo follows the current row.
class SGuiCombo::_SGuiList : public SGuiList {
public:
    explicit _SGuiList(SGuiCombo* ownerCombo) : combo(ownerCombo) {}

    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
        const bool closing =
            (code == kCtrlKeyDown && (wParam == kKeyEnter || wParam == kKeyEscape)) ||
            (code == kCtrlFocus && wParam == 0);
        // The list still gets the message after the popup is hidden. A further closing event finds
        // the popup not shown, and HidePopup returns at once.
        if (closing) combo->HidePopup();
        return SGuiList::OnMessage(code, wParam, lParam, x);
    }

    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override {
        if (code == kCtrlLeftUp) combo->HidePopup();
        return SGuiList::OnMouse(code, mouse);
    }

    int64_t OnNotify(SGuiBase*, uint32_t code, WPARAM wParam, LPARAM, XPARAM*) override {
        // GetSelection reads the list's current row, so that row must be set by the time this
        // notification arrives. Other codes are answered with 0, which refuses nothing.
        if (code == kNotifySelection) combo->ShowCurrent(wParam, combo->GetSelection());
        return 0;
    }

    // Not owned; the combo outlives this list because it owns the popup that holds it.
    SGuiCombo* combo;
};

SGuiCombo::SGuiCombo() {
    typeCode = kTypeCode;
}

SGuiCombo::~SGuiCombo() {
    // The list pointer is dropped before its object goes, and reset() empties popup before
    // deleting the window, so a HidePopup call during teardown returns early.
    list = nullptr;
    popup.reset();
}

void SGuiCombo::GetType(SString& type) const {
    type = "Combo";
}

bool SGuiCombo::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord) || !cell) return false;
    rowLimit = kRowLimit;
    hovered = false;
    backgroundColor = kBackground;
    textColor = kText;
    SGui* window = GetWindow();
    // Still a success: the combo can draw and hold text without a popup.
    if (!window || window->offscreen) return true;
    auto made = std::make_unique<_SPopupList>();
    if (!made->Create(kPopupStyle, window->handle, 0, false)) return true;
    popup = std::move(made);
    popup->borderWidth = 1;
    auto entries = std::make_unique<_SGuiList>(this);
    list = entries.get();
    popup->rootCell.SetControl(std::move(entries));
    // The list sits in its cell before Create, whose layout steps read the cell's size. Create
    // also adds the first column, which AddItem needs for the entry's text.
    list->Create(0);
    list->vScroll = true;
    return true;
}

SGui* SGuiCombo::GetPopupWindow() const {
    return popup.get();
}

SGuiList* SGuiCombo::GetList() const {
    return list;
}

void SGuiCombo::Clear() {
    if (list) list->Clear(/*notify=*/false);
}

bool SGuiCombo::AddItem(const char* itemText, int index) {
    SGuiListCol* column = list ? list->GetCol(SGuiList::kRoot) : nullptr;
    if (!column) return false;
    SGuiListItem source(list);
    source.AddSub(column, itemText);
    const auto& entries = list->root->children;
    const int count = int(entries.size());
    // An insert position names the row to follow. With entries A, B and C, index 1 gives A's ID,
    // so the new entry lands in front of B; index 3 or -1 keeps kLast.
    ID at = SGuiList::kLast;
    if (index == 0)
        at = SGuiList::kFirst;
    else if (index > 0 && index < count)
        at = entries[size_t(index - 1)]->id;
    // Added rows have IDs from kFirstFree up, so a lower answer means that no row was made.
    return list->AddItem(source, SGuiList::kRoot, at, /*update=*/true) >= SGuiList::kFirstFree;
}

void SGuiCombo::AddItems(const SStringArray* texts) {
    if (!list || !texts) return;
    for (int i = 0; i < texts->GetCount(); i++)
        list->AddTextItem(texts->GetAt(i).GetText(), SGuiList::kRoot, SGuiList::kLast,
                          SGuiList::kRoot);
}

// The text is set before the notification, so an owner that reads it in its handler gets the new
// one. Callers make sure that list is not null.
void SGuiCombo::ShowCurrent(WPARAM byUser, LPARAM index) {
    SetText(list->GetSubText(list->currentRow, SGuiList::kRoot).GetText());
    Notify(kNotifySelection, byUser, index, nullptr);
    Invalidate();
}

void SGuiCombo::SetSelection(int index) {
    if (!list) return;
    // The list stays silent here because ShowCurrent sends the notification; otherwise the owner
    // could be told twice.
    list->SelectRow(index, /*notify=*/false);
    ShowCurrent(0, 0);
}

bool SGuiCombo::SelectText(const char* find) {
    if (!list) return false;
    const ID found = list->FindItemByText(find, SGuiList::kRoot, SGuiList::kRoot,
                                          /*recursive=*/false, /*matchCase=*/true);
    if (found == SGuiList::kNone) return false;
    list->SelectItem(found, /*show=*/true, /*user=*/false, /*notify=*/false);
    ShowCurrent(0, 0);
    return true;
}

int SGuiCombo::GetSelection() const {
    // Values below kFirstFree are reserved IDs, such as kNone for no selection, and are not
    // entries.
    if (!list || list->currentRow < SGuiList::kFirstFree) return -1;
    const SGuiListItem* row = list->GetItem(list->currentRow);
    return row ? row->GetIndex() : -1;
}

void SGuiCombo::OpenPopup() {
    SGui* window = GetWindow();
    if (!popup || !list || !window) return;
    const int count = int(list->root->children.size());
    // With a limit of 16, 40 entries give 16 rows and 5 give 5; an empty list still opens one row
    // high.
    const int rows = count > rowLimit ? rowLimit : std::max(count, 1);
    VEC2 point{cell->rect.x, cell->rect.y + cell->rect.h + 1};
    window->ClientToScreen(point);
    WINDOWRECT rect;
    platform::GetWindowRect(popup->handle, rect);
    // The outer width is matched to the combo first. The client width read next then already
    // leaves out the border, and only the height changes to fit the rows.
    platform::SetWindowPos(popup->handle, 0, 0, cell->rect.w, rect.height,
                           platform::SWP_NOMOVE | platform::SWP_NOZORDER |
                               platform::SWP_NOACTIVATE);
    popup->SetClientSize(popup->GetClientSize().x, list->GetRowsHeight(rows));
    platform::SetWindowPos(popup->handle, point.x, point.y, 0, 0,
                           platform::SWP_NOSIZE | platform::SWP_NOZORDER |
                               platform::SWP_NOACTIVATE);
    // Cells are laid out at the final size before the window is shown.
    popup->LayoutCells(nullptr, /*recompute=*/true);
    popup->Show(true);
    platform::SetForegroundWindow(popup->handle);
    popup->SetFocusControl(list, /*notify=*/true);
}

void SGuiCombo::HidePopup() {
    if (!popup || !popup->shown) return;
    // Read before hiding, which can itself move the focus.
    const bool focused = platform::GetFocus() == popup->handle;
    popup->Show(false);
    // As an owned popup's owner takes the focus back when the popup goes.
    if (SGui* window = GetWindow(); window && focused) platform::SetFocus(window->handle);
}

void SGuiCombo::Draw(SGpu* gpu, const REC2& view) {
    gpu->FillRect(view, backgroundColor);
    const int bottom = view.y + view.h - 1;
    gpu->DrawLine(view.x, bottom, view.x + view.w, bottom, enabled ? kLine : kDisabledLine, 1);
    if (hovered && enabled) gpu->DrawRect(view, kHoverFrame, 1);
    // The inset comes off both sides: a view 100 wide leaves 96 for text, and one narrower than 4
    // leaves 0 rather than a negative width.
    const REC2 textArea{view.x + kTextInset, view.y, std::max(view.w - 2 * kTextInset, 0), view.h};
    gpu->DrawText(text.GetText(), textArea, enabled ? textColor : kDisabledText,
                  SFont::kAlignMiddle, -1);
}

int64_t SGuiCombo::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (code == kCtrlLeftDown || code == kCtrlLeftClick) Invalidate();
    if (code == kCtrlLeftClick) OpenPopup();
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiCombo::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if (code == kCtrlMouseEnter || code == kCtrlMouseLeave) {
        hovered = code == kCtrlMouseEnter;
        Invalidate();
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}
