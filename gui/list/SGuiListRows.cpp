/*
 * Builds, changes and queries the list's tree of rows. Each row is owned by its parent's children
 * vector, while rowMap finds it by id, so adding and deleting must keep both in step. Changes to
 * the structure or to the visible and expanded flags drop the cached shown rows before any layout
 * update here, because index and scroll queries read that cache. Deleting first turns rows into
 * records, which let the owner be told about rows that no longer exist.
 */
#include <algorithm>
#include <utility>

#include "core/text/SStringArray.h"
#include "gui/list/ListWalk.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiListSubInfo.h"

namespace {

ID NextId(ID id) {
    return ID(id.value + 1);
}

void* AsParam(uint64_t value) {
    return reinterpret_cast<void*>(uintptr_t(value));
}

// Takes the row out of its parent's children and hands it over.
std::unique_ptr<SGuiListItem> Detach(SGuiListItem* row) {
    // The row must have a parent, so callers deal with the root beforehand. A raw pointer to the
    // row stays good only while the returned owner lives; dropping the result deletes the row and
    // its subtree.
    auto& siblings = row->parent->children;
    const auto at = siblings.begin() + row->GetIndex();
    // The pointer is moved out first, since erasing the slot would otherwise destroy the row.
    std::unique_ptr<SGuiListItem> owned = std::move(*at);
    siblings.erase(at);
    return owned;
}

} // namespace

void SGuiList::ForEachRow(ID row, const std::function<void(SGuiListItem*)>& apply) {
    if (row != kAll) {
        if (SGuiListItem* one = GetItem(row)) apply(one);
        return;
    }
    // The ids are copied up front and looked up again one by one, so a row that goes while apply
    // runs is skipped instead of being reached through a dead pointer.
    const SArray<ID> ids = SnapshotRowIds();
    for (int i = 0; i < ids.GetCount(); i++)
        if (SGuiListItem* each = GetItem(ids[i])) apply(each);
}

// The new row takes a fresh id and copies of the source's settings and cells; the source's id and
// children are not taken over. An unknown parent adds nothing.
ID SGuiList::AddItem(const SGuiListItem& source, ID parentId, ID position, bool update) {
    SGuiListItem* parent = GetItem(parentId);
    if (!parent) return kNone;
    auto made = std::make_unique<SGuiListItem>(this);
    made->id = nextItemId;
    nextItemId = NextId(nextItemId);
    made->parent = parent;
    made->visible = source.visible;
    made->expanded = source.expanded;
    made->flags = source.flags;
    made->labelColor = source.labelColor;
    made->label = source.label;
    made->labelAlignment = source.labelAlignment;

    auto& siblings = parent->children;
    size_t index = siblings.size();
    // An ordinal position counts from kFirst and is clamped to the sibling count: with one
    // sibling, an offset of 2 becomes index 1. Another id means the place behind that sibling, and
    // one that is no child of this parent leaves the row at the end.
    if (position >= kFirst && position <= kThird) {
        index = std::min(size_t(position.value - kFirst.value), siblings.size());
    } else if (position != kLast) {
        const SGuiListItem* after = GetItem(position);
        if (after && after->parent == parent) index = size_t(after->GetIndex()) + 1;
    }
    // The raw pointer is kept because made is empty once it was moved into the siblings.
    SGuiListItem* row = made.get();
    siblings.insert(siblings.begin() + std::ptrdiff_t(index), std::move(made));
    rowMap.Add(row->id, row);
    for (const auto& cell : source.cells)
        row->AddSubCopy(*cell);
    ForgetShownRows();
    if (update) UpdateLayout();
    return row->id;
}

ID SGuiList::AddTextItem(const char* itemText, ID parentId, ID position, ID columnId) {
    SGuiListCol* column = GetCol(columnId);
    if (!column || !GetItem(parentId)) return kNone;
    SGuiListItem source(this);
    source.AddSub(column, itemText);
    return AddItem(source, parentId, position, /*update=*/true);
}

// Each new id becomes the position of the next text, which keeps the order: "a" and "b" placed
// behind row R give R, a, b. The layout waits until the end, so it runs once for the whole array.
void SGuiList::AddTextItems(const SStringArray* texts, ID parentId, ID position, ID columnId) {
    SGuiListCol* column = GetCol(columnId);
    if (!column || !texts) return;
    for (int i = 0; i < texts->GetCount(); i++) {
        SGuiListItem source(this);
        source.AddSub(column, texts->GetAt(i).GetText());
        position = AddItem(source, parentId, position, /*update=*/false);
        if (position == kNone) break;
    }
    UpdateLayout();
}

void SGuiList::DeleteSubtree(SGuiListItem* target, SArray<SGuiListSubInfo>& records, int& count) {
    // The records in post-order: a subtree's rows before its root, siblings in order.
    std::vector<std::pair<SGuiListItem*, size_t>> stack{{target, 0}};
    // An explicit stack replaces recursion, so a deep tree does not use up the call stack. Each
    // entry pairs a row with the index of its next unvisited child.
    while (!stack.empty()) {
        // Both names refer into the stack's last element. The child is fetched and the index
        // advanced before emplace_back, which may move the elements and leave the references
        // dangling.
        auto& [row, next] = stack.back();
        if (next < row->children.size()) {
            SGuiListItem* child = row->children[next++].get();
            stack.emplace_back(child, 0);
            continue;
        }
        // The pointer is copied out because pop_back ends the element that row refers to.
        SGuiListItem* done = row;
        stack.pop_back();
        // The root is neither recorded nor counted, and it stays in place; just its children are
        // cleared below.
        if (done == root.get()) continue;
        records.Add(MakeRecord(*done));
        rowMap.Remove(done->id);
        count++;
    }
    if (target == root.get())
        root->children.clear();
    else
        Detach(target);
}

// Passing records hands the follow-up to the caller: notify is then ignored, no messages go out
// and the selection is left as it is. Without records this method tells the owner itself and
// clears the selection.
int SGuiList::RemoveItem(ID row, bool notify, SArray<SGuiListSubInfo>* records) {
    SGuiListItem* target = row == kAll || row == kRoot ? root.get() : GetItem(row);
    if (!target) return 0;
    SArray<SGuiListSubInfo> local;
    SArray<SGuiListSubInfo>& out = records ? *records : local;
    int count = 0;
    // Nothing may point at a deleted row's cells, whoever resets the selection.
    ForgetHitRecords();
    DeleteSubtree(target, out, count);
    ForgetShownRows();
    if (records) {
        UpdateLayout();
        return count;
    }
    // The rows are already gone here, so the owner gets pointers to local records, which are valid
    // only until this method returns.
    if (notify)
        for (int i = 0; i < local.GetCount(); i++)
            Notify(kNotifyRemoved, local[i].row.value, reinterpret_cast<LPARAM>(&local[i]),
                   nullptr);
    UpdateLayout();
    SelectItem(kNone, /*show=*/true, /*user=*/false, /*notify=*/true);
    return count;
}

void SGuiList::SetItemFlags(ID row, uint64_t rowFlags) {
    ForEachRow(row, [rowFlags](SGuiListItem* each) { each->flags = rowFlags; });
}

void SGuiList::SetItemLabel(ID row, const char* labelText) {
    ForEachRow(row, [labelText](SGuiListItem* each) { each->label = labelText; });
}

// The flag member pointer picks visible or expanded. The walk down never turns up and the walk up
// never turns down, so the siblings of an ancestor keep their flag. The climb ends at the root,
// which is not changed. The result tells whether at least one row changed.
bool SGuiList::SetFlagOfRow(SGuiListItem* row, bool on, bool withChildren, bool withParents,
                            bool SGuiListItem::*flag) {
    if (row == root.get()) return false;
    bool changed = row->*flag != on;
    row->*flag = on;
    if (withChildren)
        for (const auto& child : row->children)
            changed |=
                SetFlagOfRow(child.get(), on, /*withChildren=*/true, /*withParents=*/false, flag);
    if (withParents && row->parent)
        changed |=
            SetFlagOfRow(row->parent, on, /*withChildren=*/false, /*withParents=*/true, flag);
    return changed;
}

bool SGuiList::SetFlag(ID row, bool on, bool withChildren, bool withParents, bool update,
                       bool SGuiListItem::*flag) {
    if (row == kRoot) return false;
    // The rows are visited one by one, so the children and parents options play no part, and the
    // answer is true even when nothing changed.
    if (row == kAll) {
        ForEachRow(kAll, [&](SGuiListItem* each) {
            SetFlagOfRow(each, on, /*withChildren=*/false, /*withParents=*/false, flag);
        });
        ForgetShownRows();
        if (update) UpdateLayout();
        return true;
    }
    SGuiListItem* target = GetItem(row);
    // When no flag changed, the cached rows and the layout are left alone.
    if (!target || !SetFlagOfRow(target, on, withChildren, withParents, flag)) return false;
    ForgetShownRows();
    if (update) UpdateLayout();
    return true;
}

bool SGuiList::ShowItem(ID row, bool show, bool withChildren, bool withParents, bool update) {
    return SetFlag(row, show, withChildren, withParents, update, &SGuiListItem::visible);
}

bool SGuiList::ExpandItem(ID row, bool expand, bool withChildren, bool withParents, bool update) {
    return SetFlag(row, expand, withChildren, withParents, update, &SGuiListItem::expanded);
}

ID SGuiList::MoveItem(ID row, ID target, bool into, bool after) {
    SGuiListItem* moved = GetItem(row);
    SGuiListItem* onto = GetItem(target);
    // Onto itself or below itself the row would leave the tree.
    if (!moved || !onto || moved == root.get() || moved->IsInSubtree(onto)) return kNone;
    if (!into && onto == root.get()) return kNone;
    // Detaching comes before the target's index is read, because it shifts later siblings. Moving
    // A behind C in A, B, C leaves C at index 1, so A goes in at 2 and the order is B, C, A; an
    // index read earlier would be 3, past the end.
    std::unique_ptr<SGuiListItem> owned = Detach(moved);
    SGuiListItem* parent = into ? onto : onto->parent;
    auto& siblings = parent->children;
    size_t index = 0;
    if (into)
        index = after ? siblings.size() : 0;
    else
        index = size_t(onto->GetIndex()) + (after ? 1 : 0);
    moved->parent = parent;
    siblings.insert(siblings.begin() + std::ptrdiff_t(index), std::move(owned));
    ForgetShownRows();

    // The owner is told after the move is complete, so it finds the row in its new place.
    XPARAM x;
    x.item[0] = AsParam(moved->id.value);
    x.item[1] = AsParam(onto->id.value);
    x.item[2] = AsParam(into);
    x.item[3] = AsParam(after);
    x.item[5] = AsParam(moved->id.value);
    Notify(kNotifyMoved, 0, 0, &x);
    return moved->id;
}

ID SGuiList::GetPrevItem(ID row) const {
    const SGuiListItem* item = GetItem(row);
    const SGuiListItem* previous = item ? item->GetPrevSibling() : nullptr;
    return previous ? previous->id : kNone;
}

ID SGuiList::GetNextItem(ID row) const {
    const SGuiListItem* item = GetItem(row);
    const SGuiListItem* next = item ? item->GetNextSibling() : nullptr;
    return next ? next->id : kNone;
}

SArray<ID> SGuiList::GetAllItems() const {
    SArray<ID> all;
    WalkRows(*root, /*intoCollapsed=*/true, /*skipHidden=*/false, [&all](SGuiListItem* row, int) {
        all.Add(row->id);
        return true;
    });
    return all;
}

// The ids are appended to out without clearing it; a null out just counts.
int SGuiList::GetChildren(SArray<ID>* out, ID row, bool recursive) const {
    const SGuiListItem* item = GetItem(row);
    if (!item) return 0;
    int count = 0;
    auto found = [&](const SGuiListItem* each) {
        if (out) out->Add(each->id);
        count++;
    };
    if (!recursive) {
        for (const auto& child : item->children)
            found(child.get());
        return count;
    }
    WalkRows(*item, /*intoCollapsed=*/true, /*skipHidden=*/false, [&](SGuiListItem* each, int) {
        found(each);
        return true;
    });
    return count;
}

// The path grows from the row up to its ancestors, each text put in front: C below B below A gives
// "A\B\C\", and the final backslash is cut. Ancestors without a cell in the column are left out.
SString SGuiList::GetItemPath(ID row, ID columnId) const {
    SString path;
    for (const SGuiListItem* each = GetItem(row); each; each = each->parent)
        if (const SGuiListSub* cell = each->GetSub(columnId)) path = cell->text + "\\" + path;
    if (path.GetLength() <= 1) return "";
    return path.Left(path.GetLength() - 1);
}

// Counts from 0 either among the shown rows or among all unhidden rows, including those in
// collapsed parents. In both cases a row that is not met yields the last index, or -1 when there
// are no rows, so the result does not prove that the row was found.
int SGuiList::GetRowIndex(ID row, bool expandedOnly) const {
    if (row == kRoot) return -1;
    const SGuiListItem* target = GetItem(row);
    if (expandedOnly) {
        const auto& shown = GetShownRows();
        // The index stored in the row counts only if the shown list really holds the row there; it
        // may be left from an earlier list.
        if (target && target->m_shownIndex >= 0 && size_t(target->m_shownIndex) < shown.size() &&
            shown[size_t(target->m_shownIndex)].row == target)
            return target->m_shownIndex;
        return int(shown.size()) - 1;
    }
    int index = -1;
    WalkRows(*root, /*intoCollapsed=*/true, /*skipHidden=*/true, [&](SGuiListItem* each, int) {
        index++;
        return each != target;
    });
    return index;
}

// Returns true only when the scroll position changed; the caller's row may already be in view.
bool SGuiList::ScrollToItem(ID row) {
    const SGuiListItem* target = GetItem(row);
    if (!target || target == root.get()) return false;
    const int index = GetRowIndex(row, /*expandedOnly=*/true);
    if (index < 0) return false;
    if (index < scroll.y) {
        scroll.y = index;
        return true;
    }
    // The header row takes a row of the view.
    const int header = style & kStyleColumnHeader ? 1 : 0;
    // A row that shows partly counts as in view, but scrolling down makes the row fully visible.
    // With a header and room for 10 whole rows and part of an 11th, partly is 10 and whole is 9:
    // from scroll 0, row 9 stays put, while row 10 scrolls to 10 + 1 - 9 = 2.
    const int partly = std::max(GetVisibleRowCount(/*wholeOnly=*/false) - header, 0);
    if (partly == 0 || index - scroll.y < partly) return false;
    const int whole = std::max(GetVisibleRowCount(/*wholeOnly=*/true) - header, 0);
    scroll.y = index + 1 - whole;
    return true;
}

// Gives -1, 0 or 1, and 0 for an unknown type. A row without a cell in the column sorts before one
// that has it, and two such rows are equal.
int SGuiList::CompareItems(const SGuiListItem* a, const SGuiListItem* b, ID columnId, int type) {
    if (type != kCompareText && type != kCompareKey && type != kCompareData) return 0;
    const SGuiListSub* left = a->GetSub(columnId);
    const SGuiListSub* right = b->GetSub(columnId);
    if (!left || !right) return left ? 1 : right ? -1 : 0;
    // Comparing instead of subtracting keeps far-apart integers from overflowing.
    if (type == kCompareData)
        return left->intData < right->intData ? -1 : right->intData < left->intData;
    const SString& x = type == kCompareText ? left->text : left->key;
    const SString& y = type == kCompareText ? right->text : right->key;
    return std::clamp(x.Compare(y, /*caseSensitive=*/true), -1, 1);
}
