/*
 * Writes cells in a list's rows and searches rows by what their cells hold. The setters hand a
 * small lambda to ForEachCell, which resolves the row and column, adds cells that do not exist yet
 * and applies the lambda to them. The finders resolve a parent ID, then pass a test on one cell to
 * FindInChildren and answer the ID of the first row that passes, or kNone. The checked-row
 * collectors work differently: they walk in display order from the parent's first child to the end
 * of the list.
 */
#include <array>
#include <cstring>

#include "core/text/CharOrder.h"
#include "core/text/SStringArray.h"
#include "gui/list/ListWalk.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"

namespace {

constexpr uint32_t kDimmedText = 0x606060;

using OrderTable = std::array<unsigned char, 256>;

// Both tables have one entry for each of the 256 byte values; the reference spares a copy on each
// search.
const OrderTable& OrderOf(bool matchCase) {
    return matchCase ? CharOrder : CharOrderNoCase;
}

// Changes only the 26 ASCII capitals, 'Q' to 'q' for one. Other bytes come back as they are, so a
// search without case still tells accented capitals from small letters.
char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Tries each start at which the sought bytes still fit: with 5 bytes of text and a length of 2,
// starts 0 to 3. A text shorter than the sought one never enters the loop. A length of 0 would
// match any text, so FindItemsContaining rules it out first.
bool Contains(const SString& text, const char* find, int length, bool matchCase) {
    const char* haystack = text.GetText();
    for (int start = 0; start + length <= text.GetLength(); start++) {
        int i = 0;
        while (i < length && (matchCase ? haystack[start + i] == find[i]
                                        : FoldAscii(haystack[start + i]) == FoldAscii(find[i])))
            i++;
        if (i == length) return true;
    }
    return false;
}

// Null counts as a text of length 0.
int Length(const char* text) {
    return text ? int(std::strlen(text)) : 0;
}

} // namespace

void SGuiList::ForEachCell(ID row, ID columnId, const std::function<void(SGuiListSub*)>& apply) {
    // An unknown column ends the call before a row is visited, so the lookup inside the walk has a
    // column to work with.
    if (columnId != kAll && !GetCol(columnId)) return;
    // A row may lack a cell for a column. It is added with no text on first use, so even setting a
    // colour creates cells.
    auto cellOf = [](SGuiListItem* each, SGuiListCol* column) {
        SGuiListSub* cell = each->GetSub(column->id);
        return cell ? cell : each->AddSub(column, "");
    };
    ForEachRow(row, [&](SGuiListItem* each) {
        if (columnId != kAll) {
            apply(cellOf(each, GetCol(columnId)));
            return;
        }
        for (const auto& column : columns)
            apply(cellOf(each, column.get()));
    });
}

// Replaces the whole flag word, while AddSubFlags keeps the bits already set.
void SGuiList::SetSubType(ID row, uint64_t cellType, ID columnId) {
    ForEachCell(row, columnId, [cellType](SGuiListSub* cell) { cell->type = cellType; });
}

// Ors the bits in, so 0x1 with 0x4 added becomes 0x5. The cell is answered only when one row and
// one column were named; with kAll on either side it would merely be the last of several, so the
// answer is null.
SGuiListSub* SGuiList::AddSubFlags(ID row, uint64_t cellType, ID columnId) {
    SGuiListSub* last = nullptr;
    ForEachCell(row, columnId, [&](SGuiListSub* cell) {
        cell->type |= cellType;
        last = cell;
    });
    return row == kAll || columnId == kAll ? nullptr : last;
}

void SGuiList::SetSubText(ID row, const char* cellText, ID columnId) {
    ForEachCell(row, columnId, [cellText](SGuiListSub* cell) { cell->text = cellText; });
}

void SGuiList::SetSubEnabled(ID row, bool on, ID columnId) {
    ForEachCell(row, columnId, [on](SGuiListSub* cell) { cell->enabled = on; });
}

void SGuiList::CenterSub(ID row, ID columnId) {
    ForEachCell(row, columnId, [](SGuiListSub* cell) { cell->alignment = SGuiListSub::kCentred; });
}

void SGuiList::SetSubColor(ID row, uint32_t color, ID columnId) {
    ForEachCell(row, columnId, [color](SGuiListSub* cell) { cell->backgroundColor = color; });
}

void SGuiList::DimSub(ID row, ID columnId) {
    ForEachCell(row, columnId, [](SGuiListSub* cell) { cell->textColor = kDimmedText; });
}

void SGuiList::SetSubKey(ID row, const char* cellKey, ID columnId) {
    ForEachCell(row, columnId, [cellKey](SGuiListSub* cell) { cell->key = cellKey; });
}

void SGuiList::SetSubData(ID row, int data, ID columnId) {
    ForEachCell(row, columnId, [data](SGuiListSub* cell) { cell->intData = data; });
}

void SGuiList::SetSubFormat(ID row, const char* cellFormat, ID columnId) {
    ForEachCell(row, columnId, [cellFormat](SGuiListSub* cell) { cell->format = cellFormat; });
}

// The cell takes the bare address, which FindItemByPtr later compares; no setter or finder here
// follows or deletes it.
void SGuiList::SetSubPtr(ID row, void* pointer, ID columnId) {
    ForEachCell(row, columnId, [pointer](SGuiListSub* cell) { cell->pointerData = pointer; });
}

void SGuiList::SetSubDefault(ID row, const char* cellDefault, ID columnId) {
    ForEachCell(row, columnId,
                [cellDefault](SGuiListSub* cell) { cell->defaultText = cellDefault; });
}

void SGuiList::SetSubPartImage(ID row, int imageIndex, ID columnId, int part) {
    ForEachCell(row, columnId, [=](SGuiListSub* cell) { cell->SetPartImage(imageIndex, part); });
}

void SGuiList::SetSubPartColor(ID row, uint32_t color, ID columnId, int part) {
    ForEachCell(row, columnId, [=](SGuiListSub* cell) { cell->SetPartColor(color, part); });
}

void SGuiList::SetSubPartText(ID row, const char* partText, ID columnId, int part) {
    ForEachCell(row, columnId, [=](SGuiListSub* cell) { cell->SetPartText(partText, part); });
}

// GetCheckedItems and GetCheckedTexts count only state 1 as checked.
void SGuiList::SetSubCheck(ID row, int state, ID columnId) {
    ForEachCell(row, columnId, [state](SGuiListSub* cell) { cell->check = state; });
}

void SGuiList::SetSubChoices(ID row, const SStringArray* list, ID columnId, int mode) {
    ForEachCell(row, columnId, [list, mode](SGuiListSub* cell) {
        // A mode other than 0 goes to Merge together with the list, even a null one. Mode 0
        // replaces the choices, and with a null list empties them.
        if (mode != 0)
            cell->choices.Merge(mode, list);
        else if (list)
            cell->choices.Assign(*list);
        else
            cell->choices.DeleteAll();
    });
}

// Reading adds no cell, unlike the setters. A missing row or cell reads as an empty text, so the
// caller cannot tell it from a cell without text.
SString SGuiList::GetSubText(ID row, ID columnId) const {
    const SGuiListItem* item = GetItem(row);
    const SGuiListSub* cell = item ? item->GetSub(columnId) : nullptr;
    return cell ? cell->text : SString();
}

// Null can mean no row, no cell or a stored null.
void* SGuiList::GetSubPtr(ID row, ID columnId) const {
    const SGuiListItem* item = GetItem(row);
    const SGuiListSub* cell = item ? item->GetSub(columnId) : nullptr;
    return cell ? cell->pointerData : nullptr;
}

// Tests all direct children before going deeper, then searches each child's subtree in turn by the
// same rule. With children A and B, A1 under A and B1 under B, the order is A, B, A1, B1. The
// parent itself is not tested.
template <class F>
SGuiListItem* SGuiList::FindInChildren(const SGuiListItem* parent, ID columnId, bool recursive,
                                       F&& matches) const {
    for (const auto& child : parent->children) {
        const SGuiListSub* cell = child->GetSub(columnId);
        // A row without a cell in this column cannot match, but its children are still searched.
        if (cell && matches(*cell)) return child.get();
    }
    if (!recursive) return nullptr;
    for (const auto& child : parent->children)
        if (SGuiListItem* found = FindInChildren(child.get(), columnId, true, matches))
            return found;
    return nullptr;
}

namespace {

ID IdOf(const SGuiListItem* row) {
    return row ? row->id : SGuiList::kNone;
}

} // namespace

// Shared by the searches for a whole text, a prefix and a key. The member pointer picks the cell's
// text or key, and the prefix flag loosens the length test: "ab" as a prefix accepts a text of 3
// bytes, as a whole text only one of 2.
ID SGuiList::FindByRanks(const char* find, ID columnId, ID parentId, bool recursive, bool matchCase,
                         const SString SGuiListSub::*field, bool prefix) const {
    const SGuiListItem* parent = GetItem(parentId);
    if (!parent) return kNone;
    const OrderTable& order = OrderOf(MatchCase(matchCase));
    const int length = Length(find);
    return IdOf(FindInChildren(parent, columnId, recursive, [&](const SGuiListSub& cell) {
        const SString& text = cell.*field;
        // The length test comes first, so the comparison of length bytes does not run past a
        // shorter text.
        return (prefix ? text.GetLength() >= length : text.GetLength() == length) &&
               SameRanks(text.GetText(), find, length, order);
    }));
}

ID SGuiList::FindItemByText(const char* find, ID columnId, ID parentId, bool recursive,
                            bool matchCase) const {
    return FindByRanks(find, columnId, parentId, recursive, matchCase, &SGuiListSub::text,
                       /*prefix=*/false);
}

ID SGuiList::FindItemByPrefix(const char* find, ID columnId, ID parentId, bool recursive,
                              bool matchCase) const {
    return FindByRanks(find, columnId, parentId, recursive, matchCase, &SGuiListSub::text,
                       /*prefix=*/true);
}

// Without a results array the first match is answered. With one, the IDs of matching direct
// children are appended to what it already holds and the answer is kNone, so the caller must look
// at the array.
ID SGuiList::FindItemsContaining(const char* find, ID columnId, ID parentId, bool recursive,
                                 bool matchCase, SArray<ID>* results) const {
    const SGuiListItem* parent = GetItem(parentId);
    const int length = Length(find);
    if (!parent || length == 0) return kNone;
    const bool exact = MatchCase(matchCase);
    auto matches = [&](const SGuiListSub& cell) {
        return Contains(cell.text, find, length, exact);
    };
    if (!results) return IdOf(FindInChildren(parent, columnId, recursive, matches));
    for (const auto& child : parent->children) {
        const SGuiListSub* cell = child->GetSub(columnId);
        if (cell && matches(*cell)) results->Add(child->id);
    }
    return kNone;
}

ID SGuiList::FindItemByKey(const char* find, ID columnId, ID parentId, bool recursive,
                           bool matchCase) const {
    return FindByRanks(find, columnId, parentId, recursive, matchCase, &SGuiListSub::key,
                       /*prefix=*/false);
}

ID SGuiList::FindItemByKeyAndData(const char* find, int data, ID columnId, ID parentId,
                                  bool recursive, bool matchCase) const {
    const SGuiListItem* parent = GetItem(parentId);
    if (!parent) return kNone;
    const bool caseSensitive = MatchCase(matchCase);
    return IdOf(FindInChildren(parent, columnId, recursive, [&](const SGuiListSub& cell) {
        // The integer test is cheap and runs first; keys are compared only where the data agrees.
        // A null key is compared as an empty text.
        return cell.intData == data && cell.key.Compare(find ? find : "", caseSensitive) == 0;
    }));
}

// Searches the whole subtree below the parent. Null is an ordinary value here and finds the first
// cell holding null.
ID SGuiList::FindItemByPtr(const void* pointer, ID columnId, ID parentId) const {
    const SGuiListItem* parent = GetItem(parentId);
    if (!parent) return kNone;
    return IdOf(FindInChildren(parent, columnId, /*recursive=*/true, [&](const SGuiListSub& cell) {
        return cell.pointerData == pointer;
    }));
}

// Several rows may carry the same number; the first in the order of FindInChildren wins.
ID SGuiList::FindItemByData(int data, ID columnId, ID parentId) const {
    const SGuiListItem* parent = GetItem(parentId);
    if (!parent) return kNone;
    return IdOf(FindInChildren(parent, columnId, /*recursive=*/true,
                               [&](const SGuiListSub& cell) { return cell.intData == data; }));
}

namespace {

// Every row in display order from the parent's first child to the list's last
// row, whatever its expansion and visibility.
template <class F>
void WalkFromFirstChild(const SGuiListItem& root, const SGuiListItem* parent, F&& visit) {
    if (!parent || parent->children.empty()) return;
    const SGuiListItem* first = parent->children.front().get();
    bool started = false;
    // The walk starts at the root and passes over rows until it meets the first child by address.
    // With A1 under A, and B after A, parent A gives A1 and then B.
    WalkRows(root, /*intoCollapsed=*/true, /*skipHidden=*/false, [&](SGuiListItem* row, int) {
        started = started || row == first;
        if (started) visit(row);
        return true;
    });
}

} // namespace

// Appends to the array without emptying it, so the count covers this call's additions and may be
// smaller than the array.
int SGuiList::GetCheckedItems(SArray<ID>* out, ID parentId, ID columnId) const {
    if (!out) return 0;
    int count = 0;
    WalkFromFirstChild(*root, GetItem(parentId), [&](const SGuiListItem* row) {
        const SGuiListSub* cell = row->GetSub(columnId);
        if (!cell || cell->check != 1) return;
        out->Add(row->id);
        count++;
    });
    return count;
}

int SGuiList::GetCheckedTexts(SStringArray* out, ID parentId, ID columnId) const {
    if (!out) return 0;
    int count = 0;
    WalkFromFirstChild(*root, GetItem(parentId), [&](const SGuiListItem* row) {
        const SGuiListSub* cell = row->GetSub(columnId);
        if (!cell || cell->check != 1) return;
        // The column given decides whether a row is checked, but the text is taken from the kRoot
        // column.
        out->Add(GetSubText(row->id, kRoot).GetText());
        count++;
    });
    return count;
}
