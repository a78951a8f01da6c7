#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/ID.h"
#include "core/text/SString.h"
#include "gui/list/Forward.h"

// A row of a list, or of its tree: its cells by column, its child rows in display
// order, and its label for the list's gutter. A row a caller builds is a
// template that AddItem copies; the list's own rows are made by the list.
class SGuiListItem {
public:
    static constexpr uint32_t kNoColor = 0xFF000000;
    static constexpr int kCentred = 17;
    // Row flags.
    static constexpr uint64_t kFlagBoldLabel = 0x1;
    static constexpr uint64_t kFlagGroup = 0x2; // the first cell spans all columns
    static constexpr uint64_t kFlagSeparator = 0x4;
    static constexpr uint64_t kFlagNoSelect = 0x8; // neither selected nor hovered by the user

    explicit SGuiListItem(SGuiList* ownerList);
    virtual ~SGuiListItem();
    SGuiListItem(const SGuiListItem&) = delete;
    SGuiListItem& operator=(const SGuiListItem&) = delete;

    // Cells. GetSub takes a column ID or a position (1, 2, 3, 4 last, 31 first)
    // in the owner list; null when there is no such cell.
    SGuiListSub* GetSub(ID columnId) const;
    // A new cell in the column holding the text; null without a column. A row has
    // one cell per column: the column's cell is answered when it has one.
    SGuiListSub* AddSub(SGuiListCol* cellColumn, const char* cellText);
    // A copy of the template in the template's column, owned by this row.
    SGuiListSub* AddSubCopy(const SGuiListSub& source);
    void DeleteSubs();

    // Place in the tree.
    // The index among the parent's children; -1 for the root or a row not found.
    int GetIndex() const;
    SGuiListItem* GetNextSibling() const;
    SGuiListItem* GetPrevSibling() const;
    // Whether the row is this one or below it.
    bool IsInSubtree(const SGuiListItem* other) const;

    // Restores the default of this row's value and of every row below it.
    void ResetToDefaults();

    // Sorts the children in [start, end) (end -1: to the last) by the list's
    // CompareItems of the column, ascending and not stable; the fourth argument
    // is not used.
    void SortChildren(int start, int end, ID columnId, int unused, int type);

    SGuiList* list = nullptr;
    SGuiListItem* parent = nullptr; // null for the root and for templates
    ID id{31};
    bool visible = true;
    bool expanded = false;
    std::vector<std::unique_ptr<SGuiListSub>> cells; // one per column
    std::vector<std::unique_ptr<SGuiListItem>> children;
    uint64_t flags = 0;
    uint32_t labelColor = kNoColor;
    SString label;
    int labelAlignment = kCentred;
    std::unique_ptr<SGuiListRange> range; // a property row's bounds

private:
    friend class SGuiList;

    // Sorts [start, end) with the pivot in the middle, recursing into the smaller
    // part only, so the stack stays shallow whatever the order.
    void Quicksort(int start, int end, ID columnId, int type);

    // Where the row was last found among its parent's children; checked on use.
    mutable int m_indexHint = 0;
    // The row's place among the rows the list shows, as of the list's last count.
    int m_shownIndex = -1;
};
