/*
 * Keeps the selection as one current row plus a sorted list of extra rows. The current row is not
 * repeated among the extras, and extras exist only beside a current row; the methods here rely on
 * both rules for counting and searching. Changes are stored before the owner is told, so a handler
 * that asks for the selection sees the new state. The user argument applies the limits on what may
 * be picked by hand, which calls from code bypass.
 */
#include "core/text/SStringArray.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSubInfo.h"

namespace {

void* AsParam(uint64_t value) {
    return reinterpret_cast<void*>(uintptr_t(value));
}

} // namespace

void SGuiList::Notify4005(ID row, bool current, bool extra, bool user) {
    XPARAM x;
    x.item[0] = AsParam(row.value);
    x.item[1] = AsParam(current);
    x.item[2] = AsParam(extra);
    Notify(kNotifySelection, user ? 1 : 0, 0, &x);
}

bool SGuiList::IsRowSelected(const SGuiListItem* row) const {
    return row && (row->id == currentRow || extraSelection.FindSorted(row->id) >= 0);
}

bool SGuiList::IsSelected(ID row) const {
    return IsRowSelected(GetItem(row));
}

// Replaces the whole selection by one row, or clears it for the root or an unknown id.
void SGuiList::SelectItem(ID row, bool show, bool user, bool notify) {
    SGuiListItem* item = GetItem(row);
    // The root is no row to select: it reads as none.
    if (item == root.get()) item = nullptr;
    // A row that is already selected, even as an extra, ends the call: the other rows stay
    // selected, and nothing is scrolled or told.
    if (item ? IsRowSelected(item) : currentRow == kNone) return;
    if (user && item &&
        ((style & kStyleNoSelect) || (item->flags & SGuiListItem::kFlagNoSelect) || !item->visible))
        return;
    extraSelection.RemoveAll();
    currentRow = item ? item->id : kNone;
    // The ancestors are opened before scrolling, because a row in a collapsed parent has no place
    // among the shown rows.
    if (item && show) {
        if (item->parent)
            ExpandItem(item->parent->id, /*expand=*/true, /*withChildren=*/false,
                       /*withParents=*/true, /*update=*/true);
        ScrollToItem(item->id);
    }
    // A cleared selection is told as kNone with a false current flag.
    if (notify) Notify4005(currentRow, currentRow != kNone, /*extra=*/false, user);
}

// The index counts top-level rows only; one out of range clears the selection.
void SGuiList::SelectRow(int index, bool notify) {
    const auto& top = root->children;
    const ID row = index >= 0 && size_t(index) < top.size() ? top[size_t(index)]->id : kNone;
    SelectItem(row, /*show=*/true, /*user=*/false, notify);
}

bool SGuiList::AddToSelection(ID row, bool user) {
    if (row == kAll) {
        // Works on a copy of the ids, since each step tells the owner, who may change the rows.
        const SArray<ID> ids = SnapshotRowIds();
        for (int i = 0; i < ids.GetCount(); i++)
            AddToSelection(ids[i], user);
        return true;
    }
    const SGuiListItem* item = GetItem(row);
    if (!item || item == root.get()) return false;
    if (user && ((style & kStyleNoSelect) || !(style & kStyleMultiSelect) ||
                 (item->flags & SGuiListItem::kFlagNoSelect) || !item->visible))
        return false;
    // With nothing selected yet, the row becomes the current one. SelectItem stays silent there,
    // so that the message below is the only one.
    if (currentRow != kNone) {
        if (IsRowSelected(item)) return false;
        extraSelection.AddSorted(item->id);
    } else {
        SelectItem(item->id, /*show=*/false, user, /*notify=*/false);
    }
    Notify4005(item->id, /*current=*/true, /*extra=*/true, user);
    return true;
}

bool SGuiList::RemoveFromSelection(ID row, bool user) {
    if (row == kAll) {
        const SArray<ID> ids = SnapshotRowIds();
        for (int i = 0; i < ids.GetCount(); i++)
            RemoveFromSelection(ids[i], user);
        return true;
    }
    const SGuiListItem* item = GetItem(row);
    if (!IsRowSelected(item)) return false;
    if (item->id == currentRow) {
        const int last = extraSelection.GetCount() - 1;
        // The last extra takes over from a removed current row, so a selection that is not empty
        // keeps a current row: with 5 current and extras [3, 8], removing 5 makes 8 current and
        // leaves [3].
        currentRow = last >= 0 ? extraSelection[last] : kNone;
        if (last >= 0) extraSelection.RemoveAt(last);
    } else {
        extraSelection.RemoveAt(extraSelection.FindSorted(item->id));
    }
    Notify4005(item->id, /*current=*/false, /*extra=*/true, user);
    return true;
}

bool SGuiList::SetCurrentInSelection(ID row) {
    const SGuiListItem* item = GetItem(row);
    if (!item || item->id == currentRow || !IsRowSelected(item)) return false;
    // The row is known to be an extra here, so the search finds it. Swapping it with the old
    // current row keeps the selected set the same, and no message is sent.
    extraSelection.RemoveAt(extraSelection.FindSorted(item->id));
    extraSelection.AddSorted(currentRow);
    currentRow = item->id;
    return true;
}

bool SGuiList::IsFirstSelected() const {
    const SGuiListItem* item = currentRow == kNone ? nullptr : GetItem(currentRow);
    return item && item->GetIndex() == 0;
}

bool SGuiList::IsLastSelected() const {
    const SGuiListItem* item = currentRow == kNone ? nullptr : GetItem(currentRow);
    return item && item->parent && item->GetIndex() == int(item->parent->children.size()) - 1;
}

int SGuiList::GetSelectionCount() const {
    return currentRow == kNone ? 0 : extraSelection.GetCount() + 1;
}

// The ids come in sorted order, which tells neither which row is current nor where the rows stand
// in the list.
SArray<ID> SGuiList::GetSelection() const {
    SArray<ID> selection;
    if (currentRow == kNone) return selection;
    selection = extraSelection;
    selection.AddSorted(currentRow);
    return selection;
}

// The current row's text comes first, then the extras; texts already in out are kept.
int SGuiList::GetSelectedTexts(SStringArray* out) const {
    if (!out || currentRow == kNone) return 0;
    out->Add(GetSubText(currentRow, kRoot).GetText());
    for (int i = 0; i < extraSelection.GetCount(); i++)
        out->Add(GetSubText(extraSelection[i], kRoot).GetText());
    return extraSelection.GetCount() + 1;
}

void SGuiList::DeleteSelection() {
    const SArray<ID> selection = GetSelection();
    // Only a single deleted row passes the selection on, to its next sibling or else the previous
    // one. That neighbour must be found while the row still exists.
    ID then = kNone;
    if (selection.GetCount() == 1)
        if (const SGuiListItem* only = GetItem(selection[0])) {
            const SGuiListItem* sibling = only->GetNextSibling();
            if (!sibling) sibling = only->GetPrevSibling();
            if (sibling) then = sibling->id;
        }
    SArray<SGuiListSubInfo> records;
    // A selected row below another selected one may already be gone with its parent; its id then
    // finds nothing, so it is recorded once. Passing the records also keeps RemoveItem from
    // resetting the selection between rows.
    for (int i = 0; i < selection.GetCount(); i++)
        RemoveItem(selection[i], /*notify=*/false, &records);
    // The owner hears of the deletions once all selected rows are gone.
    for (int i = 0; i < records.GetCount(); i++)
        Notify(kNotifyRemoved, records[i].row.value, reinterpret_cast<LPARAM>(&records[i]),
               nullptr);
    UpdateLayout();
    ForgetHitRecords();
    SelectItem(then, /*show=*/true, /*user=*/false, /*notify=*/true);
}
