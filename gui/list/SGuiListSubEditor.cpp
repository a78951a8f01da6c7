#include <algorithm>
#include <memory>

#include "core/geometry/Color.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/ListWalk.h"
#include "gui/list/PropertyText.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListHit.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListProperty.h"
#include "gui/list/SGuiListPropertyGui.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/ValueEditors.h"
#include "platform/Focus.h"
#include "platform/WindowPosition.h"

namespace {

constexpr const char* kMixed = "{...}";
constexpr char kMixedFormat = '*';
// A choice popup shows at most this many rows, scrolling the others.
constexpr int kMaxChoiceRows = 16;
// Above the cell, the popup keeps this much from it.
constexpr int kAboveGap = 2;

bool IsFlagOn(const SString& text) {
    return text.Equals("1") || text.Compare("True", /*caseSensitive=*/false) == 0;
}

// The cell's place on the screen as last painted; for a first-column cell from its
// text on. False when the cell was not painted.
bool FindEditorRect(const SGuiList& list, const SGuiListSub* cell, REC2& rect) {
    const auto found = std::find_if(list.hitParts.begin(), list.hitParts.end(),
                                    [cell](const auto& hit) { return hit->cell == cell; });
    SGui* window = list.GetWindow();
    if (found == list.hitParts.end() || !window) return false;
    const SGuiListHit& hit = **found;
    rect = hit.cellArea;
    if (!list.columns.empty() && cell->column == list.columns.front().get()) {
        const int right = rect.x + rect.w;
        rect.x = hit.textArea.x;
        rect.w = std::max(right - rect.x, 0);
    }
    VEC2 corner{rect.x + list.cell->rect.x, rect.y + list.cell->rect.y};
    window->ClientToScreen(corner);
    rect.x = corner.x;
    rect.y = corner.y;
    return true;
}

// The popup of an edit on the list's window, the list's editor state begun; null,
// the state ended, when it cannot be made.
std::unique_ptr<SGuiListPropertyGui> MakePopup(SGuiListSub* cell) {
    SGuiList* list = cell->row->list;
    SGui* window = list->GetWindow();
    list->editorOpen = true;
    auto popup = std::make_unique<SGuiListPropertyGui>(cell);
    if (!popup->Create(SGuiListPropertyGui::kStyle, window ? window->handle : nullptr, 0, false)) {
        list->editorOpen = false;
        return nullptr;
    }
    popup->borderWidth = 1;
    return popup;
}

// The popup's outer corner at the screen point, its content of the size, laid out.
void PlacePopup(SGuiListPropertyGui& popup, int x, int y, int width, int height) {
    popup.SetClientSize(width, height);
    platform::SetWindowPos(popup.handle, x, y, 0, 0,
                           platform::SWP_NOSIZE | platform::SWP_NOZORDER |
                               platform::SWP_NOACTIVATE);
    popup.LayoutCells(nullptr, /*recompute=*/true);
}

// The cell keeps the popup, which shows in front with the control focused.
void ShowPopup(std::unique_ptr<SGui>& editor, std::unique_ptr<SGuiListPropertyGui> popup,
               SGuiBase* focus) {
    SGuiListPropertyGui* shown = popup.get();
    editor = std::move(popup);
    shown->Show(true);
    platform::SetForegroundWindow(shown->handle);
    shown->SetFocusControl(focus, /*notify=*/true);
}

} // namespace

VALUEEDITORS& GetValueEditors() {
    static VALUEEDITORS editors;
    return editors;
}

int64_t SGuiListSub::NotifyList(uint32_t code) const {
    SGuiList* list = row ? row->list : nullptr;
    return list ? list->Notify(code, reinterpret_cast<WPARAM>(this), 0, nullptr) : 0;
}

bool SGuiListSub::RestoreDefault() {
    SGuiList* list = row ? row->list : nullptr;
    const SString old = text;
    text = defaultText;
    if (!list) return true;
    const uint32_t generation = list->cellsGeneration;
    if (NotifyList(SGuiList::kNotifyValueChanged) == 0) return true;
    // Refused: the old text comes back, unless the owner rebuilt the list.
    if (generation == list->cellsGeneration) text = old;
    return false;
}

void SGuiListSub::TellChanged(const SString& old) {
    SGuiList* list = row->list;
    const uint32_t generation = list->cellsGeneration;
    if (NotifyList(SGuiList::kNotifyValueChanged) != 0 && generation == list->cellsGeneration)
        text = old;
}

bool SGuiListSub::GetEditedText(SString& out) const {
    const auto* popup = dynamic_cast<const SGuiListPropertyGui*>(editor.get());
    const SGuiBase* control = popup ? popup->GetEditControl() : nullptr;
    if (!control) return false;
    if (const auto* choices = dynamic_cast<const SGuiListProperty*>(control)) {
        if (choices->currentRow < SGuiList::kFirstFree) return false;
        out = choices->GetSubText(choices->currentRow, SGuiList::kRoot);
        return true;
    }
    control->GetText(out);
    return true;
}

bool SGuiListSub::StoreEdited(const SString& edited) {
    if (format.GetFirstChar() == kMixedFormat && edited.Equals(kMixed)) return false;
    text = edited;
    if (!IsKind(kKindDecimal) && !IsKind(kKindInteger)) return true;
    SGuiList* list = row->list;
    const uint32_t generation = list->cellsGeneration;
    // The owner may take the text over as typed.
    if (NotifyList(SGuiList::kNotifyValueTyped) != 0 || generation != list->cellsGeneration)
        return true;
    text = IsKind(kKindDecimal) ? FormatDecimalText(ParseDecimalText(text.GetText()))
                                : FormatIntegerText(ParseIntegerText(text.GetText()));
    list->CheckRange(row, this);
    return true;
}

void SGuiListSub::CommitValue(bool cancel) {
    SGuiList* list = row ? row->list : nullptr;
    if (!list) return;
    list->editorOpen = false;
    if (cancel) return;
    const SString old = text;
    const uint32_t generation = list->cellsGeneration;
    bool changed = false;
    if (IsKind(kKindFlag)) {
        text = IsFlagOn(text) ? "False" : "True";
        changed = true;
    } else if (IsKind(kKindColorAlpha) || IsKind(kKindColor)) {
        changed = ChooseColor();
        // The owner may have rebuilt the list while the box ran.
        if (generation != list->cellsGeneration) return;
    } else if (IsKind(kKindFixed)) {
        // Never edited.
    } else if (SString edited; GetEditedText(edited)) {
        changed = StoreEdited(edited);
    }
    // What the owner was told of may have rebuilt the list without this cell.
    if (generation == list->cellsGeneration && changed) TellChanged(old);
    if (list->visible)
        if (SGui* window = list->GetWindow()) window->Invalidate();
}

bool SGuiListSub::OpenEditor() {
    SGuiList* list = row ? row->list : nullptr;
    if (!list) return false;
    list->editorOpen = false;
    editor.reset();
    list->retiredEditors.clear();
    if (!(list->style & SGuiList::kStyleEditable) && !(type & kTypeValue)) return false;
    const uint32_t generation = list->cellsGeneration;
    if (NotifyList(SGuiList::kNotifyBeforeEdit) != 0 || generation != list->cellsGeneration)
        return false;
    // Placed where it was last painted: scrolled into view first, and painted at once.
    SGui* window = list->GetWindow();
    if (list->ScrollToItem(row->id) && window) window->Redraw(/*force=*/true);
    REC2 rect;
    if (!FindEditorRect(*list, this, rect)) return false;
    if (IsKind(kKindFlag) || IsKind(kKindColor) || IsKind(kKindColorAlpha)) {
        CommitValue(/*cancel=*/false);
        return true;
    }
    if (IsKind(kKindFixed)) return false;
    if (!IsKind(kKindChoice)) return OpenTextBox(rect);
    if (choices.GetCount() == 0) return false;
    auto popup = MakePopup(this);
    if (!popup) return false;
    auto made = std::make_unique<SGuiListProperty>(popup.get());
    SGuiListProperty* choiceList = made.get();
    popup->rootCell.SetControl(std::move(made));
    choiceList->Create(0);
    const int count = choices.GetCount();
    if (count > kMaxChoiceRows) choiceList->vScroll = true;
    choiceList->AddTextItems(&choices, SGuiList::kRoot, SGuiList::kLast, SGuiList::kRoot);
    const int height = choiceList->GetRowsHeight(std::min(count, kMaxChoiceRows));
    const int frame = 2 * popup->borderWidth;
    const REC2 work = window ? window->GetMonitorWorkArea() : REC2{};
    int top = rect.y + rect.h;
    if (work.h > 0 && top + height + frame > work.y + work.h) top = rect.y - height - kAboveGap;
    PlacePopup(*popup, rect.x, top, std::max(rect.w - frame, 0), height);
    choiceList->SelectItem(
        choiceList->FindItemByText(text.GetText(), SGuiList::kRoot, SGuiList::kRoot,
                                   /*recursive=*/false,
                                   /*matchCase=*/!(list->style & SGuiList::kStyleInsensitive)),
        /*show=*/true, /*user=*/false, /*notify=*/true);
    ShowPopup(editor, std::move(popup), choiceList);
    return true;
}

bool SGuiListSub::ChooseColor() {
    const bool alpha = IsKind(kKindColorAlpha);
    const uint32_t current = alpha ? HexRGBAToColor(text.GetText()) : HexRGBToColor(text.GetText());
    uint32_t chosen = current;
    const auto chooseColor = GetValueEditors().chooseColor;
    if (!chooseColor || !chooseColor(row->list->GetWindow(), chosen, current, /*dropAlpha=*/!alpha))
        return false;
    text = alpha ? ColorToHexRGBA(chosen) : ColorToHexRGB(chosen);
    return true;
}

bool SGuiListSub::OpenTextBox(const REC2& rect) {
    const auto placeTextBox = GetValueEditors().placeTextBox;
    if (!placeTextBox) return false;
    auto popup = MakePopup(this);
    if (!popup) return false;
    VALUEEDITORS::TextKind kind = VALUEEDITORS::kPlainText;
    if (IsKind(kKindDecimal)) kind = VALUEEDITORS::kDecimalText;
    if (IsKind(kKindInteger)) kind = VALUEEDITORS::kIntegerText;
    SGuiBase* box = placeTextBox(popup->rootCell, text.GetText(), kind,
                                 /*secret=*/IsKind(kKindPassword));
    const int frame = 2 * popup->borderWidth;
    PlacePopup(*popup, rect.x, rect.y, std::max(rect.w - frame, 0), std::max(rect.h - frame, 0));
    ShowPopup(editor, std::move(popup), box);
    return true;
}

void SGuiListItem::ResetToDefaults() {
    // The owner told of each reset may rebuild the list, which reuses row IDs:
    // the walk ends once cells went.
    SGuiList* owner = list;
    SArray<ID> rows;
    rows.Add(id);
    WalkRows(*this, /*intoCollapsed=*/true, /*skipHidden=*/false, [&rows](SGuiListItem* each, int) {
        rows.Add(each->id);
        return true;
    });
    const uint32_t generation = owner->cellsGeneration;
    for (int i = 0; i < rows.GetCount() && generation == owner->cellsGeneration; i++) {
        SGuiListSub* cell = owner->GetValueCell(rows[i]);
        if (cell && cell->IsPropertyValue()) cell->RestoreDefault();
    }
}
