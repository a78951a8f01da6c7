/*
 * Gives a row its cells and its place among its siblings. A row owns its cells and child rows
 * through unique pointers, while list, parent and a cell's column are plain links. Cells are
 * matched by column id, and adding one looks for a cell of that column first. Steps to a sibling
 * go through GetIndex, which tries the remembered position before it searches, so reordering the
 * children needs no reset of m_indexHint.
 */
#include "gui/list/SGuiListItem.h"

#include <utility>

#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListRange.h"
#include "gui/list/SGuiListSub.h"

SGuiListItem::SGuiListItem(SGuiList* ownerList) : list(ownerList) {}

SGuiListItem::~SGuiListItem() = default;

SGuiListSub* SGuiListItem::GetSub(ID columnId) const {
    // Ids below kFirstFree are positions and are exchanged for the id of the list's column there.
    // A row without a list therefore finds nothing by position.
    if (columnId < SGuiList::kFirstFree) {
        const SGuiListCol* positional = list ? list->GetCol(columnId) : nullptr;
        if (!positional) return nullptr;
        columnId = positional->id;
    }
    for (const auto& cell : cells)
        if (cell->column && cell->column->id == columnId) return cell.get();
    return nullptr;
}

SGuiListSub* SGuiListItem::AddSub(SGuiListCol* cellColumn, const char* cellText) {
    if (!cellColumn) return nullptr;
    SGuiListSub made;
    made.column = cellColumn;
    made.text = cellText;
    return AddSubCopy(made);
}

SGuiListSub* SGuiListItem::AddSubCopy(const SGuiListSub& source) {
    const ID columnId = source.column ? source.column->id : SGuiList::kNone;
    // A cell already in this column is returned untouched: the new text or template is not
    // applied. Templates without a column share the id kNone, so a second one is not added either.
    for (const auto& cell : cells)
        if ((cell->column ? cell->column->id : SGuiList::kNone) == columnId) return cell.get();
    auto cell = std::make_unique<SGuiListSub>();
    cell->CopyFrom(source);
    cell->row = this;
    cells.push_back(std::move(cell));
    return cells.back().get();
}

void SGuiListItem::DeleteSubs() {
    cells.clear();
}

int SGuiListItem::GetIndex() const {
    if (!parent) return -1;
    const auto& siblings = parent->children;
    const int count = int(siblings.size());
    if (m_indexHint < count && siblings[size_t(m_indexHint)].get() == this) return m_indexHint;
    for (int i = 0; i < count; i++)
        if (siblings[size_t(i)].get() == this) return m_indexHint = i;
    return -1;
}

SGuiListItem* SGuiListItem::GetNextSibling() const {
    const int index = GetIndex();
    if (index < 0 || index + 1 >= int(parent->children.size())) return nullptr;
    return parent->children[size_t(index + 1)].get();
}

SGuiListItem* SGuiListItem::GetPrevSibling() const {
    const int index = GetIndex();
    if (index <= 0) return nullptr;
    return parent->children[size_t(index - 1)].get();
}

bool SGuiListItem::IsInSubtree(const SGuiListItem* other) const {
    for (; other; other = other->parent)
        if (other == this) return true;
    return false;
}

void SGuiListItem::SortChildren(int start, int end, ID columnId, int, int type) {
    const int count = int(children.size());
    if (count < 2 || start < 0 || start > count || end < -1 || end > count) return;
    if (end == -1) end = count;
    if (end - start < 2) return;
    Quicksort(start, end, columnId, type);
    if (list) list->ForgetShownRows();
}

void SGuiListItem::Quicksort(int start, int end, ID columnId, int type) {
    while (end - start >= 2) {
        auto at = [this](int index) -> std::unique_ptr<SGuiListItem>& {
            return children[size_t(index)];
        };
        // The middle row becomes the pivot and waits at start. Keys 3, 1, 2 turn into 1, 3, 2 with
        // pivot 1; nothing is smaller, so last stays 0 and the loop goes on with the range [1, 3).
        std::swap(at((start + end - 1) / 2), at(start));
        // The swaps move the owning pointers, not the rows, so this address stays valid throughout
        // the partition.
        const SGuiListItem* pivot = at(start).get();
        int last = start;
        for (int j = start + 1; j < end; j++)
            if (list->CompareItems(at(j).get(), pivot, columnId, type) < 0)
                std::swap(at(++last), at(j));
        std::swap(at(start), at(last));
        if (last - start < end - last - 1) {
            Quicksort(start, last, columnId, type);
            start = last + 1;
        } else {
            Quicksort(last + 1, end, columnId, type);
            end = last;
        }
    }
}
