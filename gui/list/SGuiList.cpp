/*
 * Keeps rows as a tree under a root row and columns in display order, and resolves the IDs callers
 * use to either. A change of rows or columns ends in UpdateLayout, which rebuilds the cached
 * display order and hands the content size to the base. That cache, the row map and the hit
 * records hold plain pointers into the tree, so Clear and RemoveAllColumns drop those that would
 * dangle. Create must run before use: it resets the ID counters, sets the colours and adds the
 * first column.
 */
#include "gui/list/SGuiList.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "graphics/SFont.h"
#include "gui/core/DpiScale.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/list/ListWalk.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "gui/list/SGuiListSubInfo.h"

namespace {

// Entries are matched to the Color enum by position, so a colour added or moved there needs the
// same change here.
constexpr uint32_t kDefaultColors[SGuiList::kColorCount] = {
    0x464646, // row background
    0x91603D, // selected, with the focus
    0x91603D, // selected, without the focus
    0x91603D, // hovered
    0x464646, // disabled
    0x505050, // header and gutter
    0x287242, // check box on
    0x3C3C3C, // check box off
    0xC0C0C0, // text
    0xE0E0E0, // selected text, with the focus
    0xE0E0E0, // selected text, without the focus
    0x808080, // disabled text
    0xA0A0A0, // header text
    0xE0E0E0, // expander sign
    0x707070, // tree lines
    0x101010, // check box frame
};
// Rows scrolled per wheel notch; the list scrolls by whole rows only.
constexpr int kWheelRows = 4;
constexpr int kNoHorizontalStep = 0;

ID NextId(ID id) {
    return ID(id.value + 1);
}

} // namespace

SGuiList::SGuiList() : root(std::make_unique<SGuiListItem>(this)) {
    typeCode = kTypeCode;
    root->expanded = true;
}

SGuiList::~SGuiList() {
    currentRow = kNone;
    extraSelection.RemoveAll();
    // Hit records refer to cells, so they go before the rows and columns are destroyed.
    hitParts.clear();
    Clear(/*notify=*/false);
    RemoveAllColumns();
}

void SGuiList::GetType(SString& type) const {
    type = "List";
}

void SGuiList::SetStyle(uint64_t optionWord) {
    SGuiBase::SetStyle(optionWord);
    style |= optionWord;
}

bool SGuiList::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord)) return false;
    hSpacing = kNoHorizontalStep;
    vSpacing = kWheelRows;
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors);
    // Clear and RemoveAllColumns also restart the ID counters, so the column inserted next gets ID
    // 32 and becomes the main column.
    Clear(/*notify=*/true);
    RemoveAllColumns();
    InsertCol(nullptr, kLast);
    return true;
}

void SGuiList::Clear(bool notify) {
    // The selection is dropped while the rows still exist, so an owner notified here can still
    // look them up.
    SelectItem(kNone, /*show=*/true, /*user=*/false, notify);
    // The hit records and the value-drag cell point into rows and must go before the rows do. The
    // row map and the shown-row cache do not own their rows, so they are emptied as well before
    // the layout walks the tree again.
    ForgetHitRecords();
    root->children.clear();
    rowMap.Clear();
    ForgetShownRows();
    currentRow = kNone;
    extraSelection.RemoveAll();
    hoveredRow = draggedRow = dropTarget = kNone;
    // A value drag goes on over the rows an owner refills, finding its row by ID.
    if (dragMode == kDragRow) dragMode = kDragNone;
    // Numbering starts over, so a row ID kept from before the call may later name a different row.
    nextItemId = kFirstFree;
    UpdateLayout();
}

void SGuiList::RemoveAllColumns() {
    ForgetHitRecords();
    // WalkRows visits only rows below its start, so the root's own cells need this separate call.
    // The walk enters collapsed and hidden rows, as their cells must go too.
    root->DeleteSubs();
    WalkRows(*root, /*intoCollapsed=*/true, /*skipHidden=*/false, [](SGuiListItem* row, int) {
        row->DeleteSubs();
        return true;
    });
    columns.clear();
    nextColumnId = kFirstFree;
    // With no main column set, the next column inserted takes that role.
    mainColumn = kNone;
    UpdateLayout();
}

void SGuiList::ForgetHitRecords() {
    cellsGeneration++;
    hitParts.clear();
    hoverHit.Release();
    valueDragCell = nullptr;
}

SGuiListItem* SGuiList::GetItem(ID row) const {
    if (row == kRoot) return root.get();
    const auto& top = root->children;
    // Positions count top-level rows only, hidden ones included: kSecond has value 2 and gives
    // index 1, or null when there is just one row.
    if (row >= kFirst && row <= kThird) {
        const size_t index = row.value - kFirst.value;
        return index < top.size() ? top[index].get() : nullptr;
    }
    if (row == kLast) return top.empty() ? nullptr : top.back().get();
    // What is left below 32, such as kNone and kAll, names no single row.
    if (row < kFirstFree) return nullptr;
    return rowMap.Get(row);
}

SGuiListCol* SGuiList::GetCol(ID column) const {
    if (columns.empty()) return nullptr;
    if (column == kRoot) return columns.front().get();
    if (column >= kFirst && column <= kThird) {
        const size_t index = column.value - kFirst.value;
        return index < columns.size() ? columns[index].get() : nullptr;
    }
    if (column == kLast) return columns.back().get();
    if (column < kFirstFree) return nullptr;
    for (const auto& each : columns)
        if (each->id == column) return each.get();
    return nullptr;
}

int SGuiList::GetRowPitch() const {
    const int fontHeight = font ? int(std::ceil(font->lineHeight)) : 0;
    // The tallest of row height, image and font wins, with 2 pixels of margin for the last two and
    // 1 for the separator. At scale 1, height 20, image 16 and a 14.2 line give max(20, 18) + 1 =
    // 21; a line of 22 gives 25.
    return std::max(ScaleByDpi(rowHeight), std::max(GetImageSide(), fontHeight) + 2) + 1;
}

int SGuiList::GetImageSide() const {
    return ScaleByDpi(imageSize);
}

int SGuiList::GetRowsHeight(int rows) const {
    const int bar = cell && IsHScrollVisible() ? barThickness : 0;
    return bar + rows * GetRowPitch();
}

int SGuiList::GetVisibleRowCount(bool wholeOnly) const {
    if (!cell) return 0;
    const VEC2 area = cell->laidOutSize;
    const int height = area.y - (IsHScrollVisible() ? barThickness : 0);
    const int width = area.x - (IsVScrollVisible() ? barThickness : 0);
    if (height < 0 || width < 0) return 0;
    const int pitch = GetRowPitch();
    // A height of 100 at a pitch of 21 holds 4 whole rows, or 5 with the partly visible one.
    return height / pitch + (!wholeOnly && height % pitch ? 1 : 0);
}

// Fixed columns keep their scaled width and flexible ones share the rest. For 301 pixels with one
// fixed column of 100 and two flexible, 2 separators leave 299; the remaining 199 split into 100
// and 99, the first flexible column taking the odd pixel.
std::vector<int> SGuiList::GetColumnWidths(int available) const {
    std::vector<int> widths;
    if (columns.empty()) return widths;
    if (style & kStyleRowHeader) available -= gutterWidth + 1;
    int fixedSum = 0, flexible = 0;
    for (const auto& column : columns) {
        const int width = ScaleByDpi(column->width);
        widths.push_back(width);
        if (width == SGuiListCol::kFlexible)
            flexible++;
        else
            fixedSum += width;
    }
    if (flexible == 0) return widths;
    const int count = int(columns.size());
    const int room = std::max(available, 0) - (count - 1);
    const int least = ScaleByDpi(leastFlexibleWidth) * flexible;
    // For 252 pixels, fixed widths 200 and 100, and one flexible column with a least width of 50,
    // the room is 250 and the fixed columns keep 200. They shrink to 133 and 66, and the flexible
    // one gets the remaining 51, rounding loss included. The product is taken in 64 bits so that
    // it cannot overflow.
    if (least > 0 && fixedSum > 0 && room - fixedSum < least) {
        // The fixed columns give up width in proportion, so the flexible ones show.
        const int kept = std::max(room - least, 0);
        const int64_t declared = fixedSum;
        fixedSum = 0;
        for (int& width : widths) {
            if (width == SGuiListCol::kFlexible) continue;
            width = int(int64_t(width) * kept / declared);
            fixedSum += width;
        }
    }
    const int rest = room - fixedSum;
    const int share = rest / flexible, extra = rest % flexible;
    bool first = true;
    for (int& width : widths) {
        if (width != SGuiListCol::kFlexible) continue;
        width = first ? share + extra : share;
        first = false;
    }
    return widths;
}

int SGuiList::GetAvailableWidth() const {
    if (!cell) return 0;
    const VEC2 area = cell->laidOutSize;
    const int width = area.x - (IsVScrollVisible() ? barThickness : 0);
    const int height = area.y - (IsHScrollVisible() ? barThickness : 0);
    return width < 0 || height < 0 ? 0 : width;
}

int SGuiList::GetContentWidth(int available) const {
    const std::vector<int> widths = GetColumnWidths(available);
    if (widths.empty()) return 0;
    // Adds one separator pixel between neighbouring columns, the same pixels GetColumnWidths set
    // aside.
    return std::accumulate(widths.begin(), widths.end(), 0) + int(widths.size()) - 1;
}

void SGuiList::UpdateLayout() {
    ForgetShownRows();
    const int header = style & kStyleColumnHeader ? 1 : 0;
    // The width is in pixels but the height is in rows, since scrolling moves by whole rows; a
    // column header counts as one more row.
    SetContentSize(GetContentWidth(GetAvailableWidth()), int(GetShownRows().size()) + header);
}

const std::vector<SGuiList::SHOWN>& SGuiList::GetShownRows() const {
    // The cache holds row pointers, so code that changes rows, expansion or visibility must call
    // ForgetShownRows before the next read.
    if (m_shownValid) return m_shown;
    m_shown.clear();
    WalkRows(*root, /*intoCollapsed=*/false, /*skipHidden=*/true,
             [this](SGuiListItem* row, int level) {
                 // Rows left out of the walk are not touched, so m_shownIndex has meaning only for
                 // a row that is in m_shown.
                 row->m_shownIndex = int(m_shown.size());
                 m_shown.push_back({row, level});
                 return true;
             });
    m_shownValid = true;
    return m_shown;
}

SArray<ID> SGuiList::SnapshotRowIds() const {
    return GetAllItems();
}

SGuiListSubInfo SGuiList::MakeRecord(const SGuiListItem& row) const {
    SGuiListSubInfo record;
    record.row = row.id;
    record.column = mainColumn;
    // A row without a cell in the main column still gives a record, with just its row and column
    // IDs filled in.
    if (const SGuiListSub* cell = mainColumn == kNone ? nullptr : row.GetSub(mainColumn)) {
        record.key = cell->key;
        record.text = cell->text;
        record.intData = cell->intData;
        record.format = cell->format;
        record.pointerData = cell->pointerData;
    }
    return record;
}

ID SGuiList::InsertCol(const SGuiListCol* source, ID position) {
    auto made = std::make_unique<SGuiListCol>();
    if (source) {
        made->flags = source->flags;
        made->width = source->width;
        made->headerColor = source->headerColor;
        made->title = source->title;
        made->titleAlignment = source->titleAlignment;
    }
    // The source's ID is not copied; the new column gets the next free one, so a source can be
    // reused.
    made->id = nextColumnId;
    nextColumnId = NextId(nextColumnId);
    // kFirst to kThird are places, cut to the column count: kSecond among A and B inserts between
    // them. Another ID inserts after its column, kRoot thus after the first, and an ID that
    // matches none appends.
    size_t index = columns.size();
    if (position >= kFirst && position <= kThird) {
        index = std::min(size_t(position.value - kFirst.value), columns.size());
    } else if (position != kLast) {
        const SGuiListCol* after = GetCol(position);
        for (size_t i = 0; i < columns.size(); i++)
            if (columns[i].get() == after) index = i + 1;
    }
    // Read before the move below, which leaves made empty.
    const ID madeId = made->id;
    columns.insert(columns.begin() + std::ptrdiff_t(index), std::move(made));
    if (mainColumn == kNone) mainColumn = madeId;
    UpdateLayout();
    return madeId;
}

ID SGuiList::AddCol(const char* title, int width, uint64_t flags, ID position) {
    // This column is only a carrier for the values; InsertCol builds the stored one.
    SGuiListCol source;
    source.title = title;
    source.width = width;
    source.flags = flags;
    return InsertCol(&source, position);
}
