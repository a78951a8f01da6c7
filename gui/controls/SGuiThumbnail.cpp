/*
 * Lays out, paints and selects the items of a thumbnail grid. One routine, WalkItems, computes
 * where items go; UpdateLayout uses it to size the content, Draw to paint and HitTest to find the
 * item under the mouse, so the three agree on positions. Records are owned by the items vector and
 * found by ID through itemsById, and both have to change together. Painting also records hover
 * rectangles, which UpdateHover reads on later mouse moves. Notifications run the owner's code in
 * the middle of an operation, so IDs are kept and records looked up again where the owner may have
 * removed some.
 */
#include "gui/controls/SGuiThumbnail.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/formats/SJsonObj.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/core/DpiScale.h"
#include "gui/core/LayoutValues.h"
#include "gui/core/SGui.h"
#include "platform/Canvas.h"

namespace {

// Numbers up to 5 address items by position or as a group. An item's own ID is handed out from
// kFirstFree upwards, so the two ranges do not meet and FindItem can tell them apart by value.
constexpr ID kNone{0};
constexpr ID kFirst{1};
constexpr ID kThird{3};
constexpr ID kLast{4};
constexpr ID kAll{5};
constexpr uint32_t kFirstFree = 32;
constexpr int kLabelRadius = 16;
constexpr int kSelectedFrame = 2;
// Mouse buttons as 4033 names them.
constexpr WPARAM kButtonLeft = 1;
constexpr WPARAM kButtonMiddle = 2;
constexpr WPARAM kButtonRight = 4;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
// A cell resampled for its image holds at most this many pixels; a larger one,
// which only a damaged layout asks for, shows no image.
constexpr int64_t kMaxCellPixels = int64_t(8192) * 8192;
constexpr int kSampleItems = 16;

void* AsParam(uint64_t value) {
    return reinterpret_cast<void*>(uintptr_t(value));
}

// The sides are checked before the area, and the area is computed in 64 bits: the layout admits
// sides up to 65535, and 65535 * 65535 does not fit an int. A cell with a zero side fails too.
bool CanResample(const REC2& rect) {
    return rect.w >= 1 && rect.h >= 1 && rect.w <= platform::Canvas::kMaxSide &&
           rect.h <= platform::Canvas::kMaxSide && int64_t(rect.w) * rect.h <= kMaxCellPixels;
}

} // namespace

SGuiThumbnail::SGuiThumbnail() {
    typeCode = kTypeCode;
}

// The records hold plain surface pointers and have no destructor that frees them, so the surfaces
// are released here, before the vector destroys the records.
SGuiThumbnail::~SGuiThumbnail() {
    for (const auto& item : items)
        ReleaseSurface(*item);
}

void SGuiThumbnail::GetType(SString& type) const {
    type = "Thumbnail";
}

// Resets the options and the wheel step, so options and layout values have to be set after this
// call. The step leaves out the label, as no option is set yet; ReadThumbnailMembers computes it
// again.
bool SGuiThumbnail::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord)) return false;
    option = 0;
    nextId = ID(kFirstFree);
    vSpacing = itemHeight + space;
    return true;
}

void SGuiThumbnail::Clear() {
    RemoveItem(kAll);
}

int SGuiThumbnail::GetLabel() const {
    return (option & kOptionLabel) ? labelHeight : 0;
}

int SGuiThumbnail::GetRowPitch() const {
    return itemHeight + space + GetLabel();
}

// The test for a zero pitch avoids a division by zero, which a width and space of 0 would cause.
// UpdateLayout takes a remainder by the result, so it must not be 0 either. With a space of 4 and
// cells of 100, a view of 320 gives (320 - 4) / 104 = 3 columns.
int SGuiThumbnail::GetColumns(int viewWidth) const {
    const int count = int(items.size());
    const int pitch = itemWidth + space;
    // A view narrower than one cell still shows one column, and so does an
    // empty row.
    return std::max(hScroll || pitch == 0 ? count : (viewWidth - space) / pitch, 1);
}

// Keeps a running x and y for the next cell and hands visit a finished place for each item.
// Nothing is stored between walks, so a changed size, option or scroll position takes effect at
// the next one.
int SGuiThumbnail::WalkItems(const REC2& bounds, bool measuring,
                             const std::function<bool(const PLACE&)>& visit) const {
    const bool horizontal = option & kOptionHorizontal;
    const int label = GetLabel(), pitch = itemWidth + space;
    const int rowStart = bounds.x + space - (measuring ? 0 : scroll.x);
    const int right = bounds.x + bounds.w, bottom = bounds.y + bounds.h;
    int x = rowStart, y = bounds.y + space - (measuring ? 0 : scroll.y);
    bool atRowStart = true;
    // The size is read again on each turn because visit may reach the owner, through DrawItem, and
    // the owner may remove items. An iterator would be left dangling by that.
    for (size_t i = 0; i < items.size(); i++) {
        // UpdateLayout measures with a height of 0, so without the exception for measuring the
        // walk would end before the first item.
        if (!measuring && y >= bottom) break;
        if (horizontal && i > 0) {
            y += space + itemHeight;
            x = rowStart;
        }
        _SItem* item = items[i].get();
        if (item->header) {
            // A header in the middle of a row first closes that row. With the default sizes and
            // labels shown, a header after two cells at y 4 goes to 4 + 124 = 128, and the next
            // cell to 128 + 4 + 20 = 152.
            if (!atRowStart) y += GetRowPitch();
            const PLACE place{item, {rowStart, y, bounds.w - 2 * space, headerHeight}, {}, {}};
            if (!visit(place)) break;
            y += space + headerHeight;
            x = rowStart;
            atRowStart = true;
            continue;
        }
        PLACE place{item, {x, y, itemWidth, itemHeight}, {}, {}};
        // In the horizontal layout the label stands to the right of the cell and labelHeight is
        // its width: a cell at 4, 4 of 100 by 100 has its label at 104, 4, 20 wide and 100 high.
        if (label > 0)
            place.label = horizontal ? REC2{x + itemWidth, y, label, itemHeight}
                                     : REC2{x, y + itemHeight, itemWidth, label};
        // In the horizontal layout a press counts on the label alone, not on the image; in the
        // grid, cell and label form one target.
        place.hit = horizontal ? place.label : REC2{x, y, itemWidth, itemHeight + label};
        if (!visit(place)) break;
        // A single row runs on to the right without wrapping. In the grid the next cell ends, with
        // its space, at x + 2 * pitch, and wraps if that passes the right edge. In a view of 320
        // with a pitch of 104, the cell at 108 leaves room (316), the one at 212 does not (420),
        // which gives the three columns of GetColumns.
        if (hScroll) {
            x += pitch;
        } else if (x + 2 * pitch > right) {
            y += GetRowPitch();
            x = rowStart;
            atRowStart = true;
            continue;
        } else {
            x += pitch;
        }
        atRowStart = false;
    }
    return y;
}

// Has to run after a change of the items, the sizes or the view's width, as nothing else here
// recomputes the content size. It does not resample images already placed.
void SGuiThumbnail::UpdateLayout() {
    const int viewWidth = GetViewRect().w;
    const int columns = GetColumns(viewWidth);
    const int count = int(items.size());
    int height =
        WalkItems({0, 0, viewWidth, 0}, /*measuring=*/true, [](const PLACE&) { return true; });
    // The walk moves y on when a row is full, so a last row left partly filled is not yet counted.
    // Five cells in three columns with a row pitch of 124 end the walk at 4 + 124 = 128, and the
    // second row brings the height to 252; six cells end it at 252 already.
    if (count % columns != 0) height += GetRowPitch();
    SetContentSize((hScroll ? count : columns) * (itemWidth + space), height);
}

// Follows the current scroll position and stops at the first match. A header has an empty hit
// rectangle, so a point on it answers none.
ID SGuiThumbnail::HitTest(int x, int y) const {
    const REC2 view = GetViewRect();
    ID found;
    WalkItems(view, /*measuring=*/false, [&](const PLACE& place) {
        // In one row the walk ends right of the view.
        if (hScroll && place.cell.x > view.x + view.w) return false;
        if (place.hit.Contains(x, y)) {
            found = place.item->id;
            return false;
        }
        return true;
    });
    return found;
}

// IDs 1 to 4 depend on the present order and may name another item after an insertion or removal;
// code that keeps an item across such a change must keep its own ID. Answers null when there is no
// such item.
SGuiThumbnail::_SItem* SGuiThumbnail::FindItem(ID item) const {
    if (item == kNone) return nullptr;
    if (item >= kFirst && item <= kLast) {
        const int index = GetItemIndex(item);
        return index < 0 ? nullptr : items[size_t(index)].get();
    }
    return itemsById.Get(item);
}

// For 4 in an empty list the result is 0 - 1 = -1, the same answer as for an unknown item. An
// item's own ID is searched for in order, so the cost grows with the number of items.
int SGuiThumbnail::GetItemIndex(ID item) const {
    const int count = int(items.size());
    if (item >= kFirst && item <= kThird) {
        const int index = int(item.value - kFirst.value);
        return index < count ? index : -1;
    }
    if (item == kLast) return count - 1;
    for (int i = 0; i < count; i++)
        if (items[size_t(i)]->id == item) return i;
    return -1;
}

// A surface the item does not own is forgotten without being released. The pointer is cleared in
// both cases, so a second call does nothing.
void SGuiThumbnail::ReleaseSurface(_SItem& item) {
    if (item.surface && item.ownsSurface)
        if (SGpu* gpu = GetGpu()) gpu->ReleaseSurface(item.surface);
    item.surface = nullptr;
}

void SGuiThumbnail::PlaceImage(_SItem& item, SImage* image, bool fill) {
    // Filled, the image covers the cell; else it keeps its proportions inside it.
    REC2 rect{0, 0, itemWidth, itemHeight};
    // A picture of 200 by 100 fitted into a cell of 100 by 100 becomes 100 by 50. Images without a
    // size are left out, as they have no proportions to keep.
    if (!fill && image && image->width > 0 && image->height > 0)
        rect.FitAspect(image->width, image->height, /*fill=*/false);
    item.imageRect = rect;
    SSurface* made = nullptr;
    SGpu* gpu = GetGpu();
    if (gpu && image && image->pixels && CanResample(rect)) {
        auto resized = std::make_unique<SImage>();
        if (image->Resize(rect.w, rect.h, resized.get(), SImage::kFilterBilinear))
            made = gpu->CreateSurfaceOwning(std::move(resized));
    }
    // The old surface goes before ownsSurface is set: ReleaseSurface reads the flag, and setting
    // it first would release a surface that belongs to someone else. If no new surface could be
    // made, the item ends up without an image.
    ReleaseSurface(item);
    item.surface = made;
    item.ownsSurface = true;
}

ID SGuiThumbnail::AddItem(SImage* image, const char* titleText, ID position, bool fill) {
    auto made = std::make_unique<_SItem>(this);
    made->id = nextId;
    nextId = ID(nextId.value + 1);
    made->title = titleText;
    if (image) PlaceImage(*made, image, fill);
    const int count = int(items.size());
    int index = count;
    // Positions 1 to 3 are limited to the end of the list: 3 in a list of one item gives min(2, 1)
    // = 1, which appends. 0 and 5 match neither branch and append as well.
    if (position >= kFirst && position <= kThird)
        index = std::min(int(position.value - kFirst.value), count);
    else if (position != kLast && position > kAll)
        if (const int before = GetItemIndex(position); before >= 0) index = before;
    // The record lives on the heap, so this pointer stays valid for itemsById when the vector
    // grows or shifts its elements.
    _SItem* item = made.get();
    items.insert(items.begin() + index, std::move(made));
    itemsById.Add(item->id, item);
    UpdateLayout();
    return item->id;
}

ID SGuiThumbnail::AddTextItem(const char* titleText, ID position) {
    return AddItem(nullptr, titleText, position, /*fill=*/false);
}

bool SGuiThumbnail::RemoveItem(ID item) {
    // The selection is emptied directly instead of through RemoveFromSelection, which would notify
    // the owner for each item. The surfaces are released while the records still exist.
    if (item == kAll) {
        selectedId = kNone;
        moreSelected.RemoveAll();
        for (const auto& each : items)
            ReleaseSurface(*each);
        items.clear();
        itemsById.Clear();
        hoverId = kNone;
        m_drawn.clear();
        UpdateLayout();
        return true;
    }
    _SItem* found = FindItem(item);
    if (!found) return false;
    // The ID is copied because item may be a position such as 1, and found may no longer be valid
    // once the owner has been notified.
    const ID removed = found->id;
    RemoveFromSelection(removed, /*byUser=*/false);
    // The owner answered 4005 and may have changed the items.
    const int index = GetItemIndex(removed);
    if (index >= 0) {
        ReleaseSurface(*items[size_t(index)]);
        items.erase(items.begin() + index);
        itemsById.Remove(removed);
    }
    if (hoverId == removed) hoverId = kNone;
    UpdateLayout();
    return true;
}

// Walks the vector itself for 5, so apply must not add or remove items.
void SGuiThumbnail::ForEachItem(ID item, const std::function<void(_SItem&)>& apply) {
    if (item != kAll) {
        if (_SItem* found = FindItem(item)) apply(*found);
        return;
    }
    for (const auto& each : items)
        apply(*each);
}

void SGuiThumbnail::SetItemImage(ID item, SImage* image) {
    ForEachItem(item, [&](_SItem& each) {
        if (image)
            PlaceImage(each, image, /*fill=*/false);
        else
            ReleaseSurface(each);
    });
}

void SGuiThumbnail::SetItemTip(ID item, const char* text) {
    ForEachItem(item, [text](_SItem& each) { each.hint = text; });
}

void SGuiThumbnail::SetItemData(ID item, const char* text) {
    ForEachItem(item, [text](_SItem& each) { each.dataText = text; });
}

void SGuiThumbnail::SelectItem(ID item, bool byUser, bool notify) {
    const _SItem* found = FindItem(item);
    // Nothing happens and nothing is told if the item is already selected, even as one of several;
    // the others then stay selected. An unknown item counts as a request to select nothing.
    if (found ? IsItemSelected(found->id) : selectedId == kNone) return;
    moreSelected.RemoveAll();
    // A header cannot be selected, so naming one clears the selection.
    selectedId = found && !found->header ? found->id : kNone;
    if (!notify) return;
    XPARAM x;
    x.item[0] = AsParam(selectedId.value);
    x.item[1] = AsParam(selectedId != kNone);
    Notify(kNotifySelected, byUser ? 1 : 0, 0, &x);
}

// False, at the first item or without a selection, tells the key handler that there is nothing to
// repaint.
bool SGuiThumbnail::SelectPrevious() {
    const int index = selectedId == kNone ? -1 : GetItemIndex(selectedId);
    if (index <= 0) return false;
    SelectItem(items[size_t(index - 1)]->id, /*byUser=*/true, /*notify=*/true);
    return true;
}

bool SGuiThumbnail::SelectNext() {
    const int index = selectedId == kNone ? -1 : GetItemIndex(selectedId);
    if (index < 0 || index + 1 >= int(items.size())) return false;
    SelectItem(items[size_t(index + 1)]->id, /*byUser=*/true, /*notify=*/true);
    return true;
}

void SGuiThumbnail::Notify4005(ID item, bool added, bool byUser) {
    XPARAM x;
    x.item[0] = AsParam(item.value);
    x.item[1] = AsParam(added);
    x.item[2] = AsParam(1);
    Notify(kNotifySelection, byUser ? 1 : 0, 0, &x);
}

bool SGuiThumbnail::AddToSelection(ID item, bool byUser) {
    if (item == kAll) {
        // Each addition notifies the owner, who may change the items, so the IDs are collected
        // first. One that is gone when its turn comes is not found and is passed over.
        std::vector<ID> ids;
        for (const auto& each : items)
            ids.push_back(each->id);
        bool any = false;
        // The call stands before the "or"; the other way round, the first success would keep the
        // remaining items from being added.
        for (ID each : ids)
            any = AddToSelection(each, byUser) || any;
        return any;
    }
    const _SItem* found = FindItem(item);
    if (!found || found->header || IsItemSelected(found->id)) return false;
    // selectedId is filled first, so moreSelected is empty whenever selectedId is none.
    // GetSelection relies on that. Adding 33, 40 and 35 in turn gives 33 as the selected ID and
    // 35, 40 as the others.
    if (selectedId == kNone)
        selectedId = found->id;
    else
        moreSelected.AddSorted(found->id);
    Notify4005(found->id, /*added=*/true, byUser);
    return true;
}

bool SGuiThumbnail::RemoveFromSelection(ID item, bool byUser) {
    if (item == kAll) {
        // Works on a copy, since each removal changes moreSelected and notifies the owner.
        const SArray<ID> selection = GetSelection();
        for (int i = 0; i < selection.GetCount(); i++)
            RemoveFromSelection(selection[i], byUser);
        return selection.GetCount() > 0;
    }
    const _SItem* found = FindItem(item);
    if (!found || found->header || !IsItemSelected(found->id)) return false;
    if (found->id == selectedId) {
        // When the selected ID goes, the highest of the others takes its place: with 33 selected
        // beside 35 and 40, removing 33 leaves 40 selected beside 35.
        const int last = moreSelected.GetCount() - 1;
        selectedId = last >= 0 ? moreSelected[last] : kNone;
        if (last >= 0) moreSelected.RemoveAt(last);
    } else {
        // FindSorted finds an entry here: the item passed IsItemSelected and is not the selected
        // ID.
        moreSelected.RemoveAt(moreSelected.FindSorted(found->id));
    }
    Notify4005(found->id, /*added=*/false, byUser);
    return true;
}

// For 5, headers are passed over, as they cannot be selected; a list that is empty or holds
// nothing but headers therefore answers true.
bool SGuiThumbnail::IsItemSelected(ID item) const {
    if (item == kAll) {
        return std::all_of(items.begin(), items.end(), [this](const auto& each) {
            return each->header || IsItemSelected(each->id);
        });
    }
    const _SItem* found = FindItem(item);
    if (!found) return false;
    return found->id == selectedId || moreSelected.FindSorted(found->id) >= 0;
}

SArray<ID> SGuiThumbnail::GetSelection() const {
    SArray<ID> selection;
    if (selectedId == kNone) return selection;
    selection = moreSelected;
    selection.AddSorted(selectedId);
    return selection;
}

void SGuiThumbnail::Draw(SGpu* gpu, const REC2& view) {
    gpu->FillRect(view, backgroundColor);
    // The rectangles of the last paint are outdated now; DrawItem enters the items again as it
    // draws them.
    m_drawn.clear();
    WalkItems(view, /*measuring=*/false, [&](const PLACE& place) {
        // Above the view the walk only counts.
        const int bottom = std::max(place.cell.y + place.cell.h, place.label.y + place.label.h);
        if (bottom <= view.y) return true;
        if (hScroll && place.cell.x > view.x + view.w) return false;
        if (place.item->header)
            DrawHeader(gpu, place, view.w);
        else
            DrawItem(gpu, place);
        return true;
    });
}

void SGuiThumbnail::DrawItem(SGpu* gpu, const PLACE& place) {
    // Copied before the notification below, after which place.item may point to a destroyed
    // record.
    const ID id = place.item->id;
    const bool hovered = (option & kOptionHighlight) && id == hoverId;
    gpu->FillRect(place.cell, hovered ? kHoverColor : cellColor);
    if (place.item->surface) {
        const REC2& image = place.item->imageRect;
        const REC2 target{place.cell.x + image.x, place.cell.y + image.y, image.w, image.h};
        gpu->DrawSurface(place.item->surface, &target, SGpu::kPlaceStretch, nullptr, 255,
                         /*additive=*/false, 0, nullptr, nullptr, SGpu::kAnyTarget);
    }
    // The owner gets the address of a copy, so changing it does not move the frame and label drawn
    // afterwards.
    REC2 cell = place.cell;
    XPARAM x;
    x.item[0] = gpu;
    x.item[1] = place.item;
    x.item[2] = &cell;
    Notify(kNotifyItemDrawn, 0, 0, &x);
    // The owner may have removed the item while painting over it.
    _SItem* item = itemsById.Get(id);
    // The pointers are compared without reading through place.item. If the record is gone, nothing
    // more is drawn for it and it does not enter m_drawn.
    if (item != place.item) return;
    const bool selected = IsItemSelected(id);
    if (selected) {
        REC2 frame = place.cell;
        frame.Inflate(-1);
        gpu->DrawRect(frame, kSelectedColor, kSelectedFrame);
    }
    if (option & kOptionLabel) DrawLabel(gpu, place, selected);
    if (option & kOptionHighlight) {
        // Joins cell and label, whichever side the label is on. A cell at 4, 4 of 100 by 100 with
        // a label of 20 below gives 4, 4, 100, 120; with the label at the right it gives 4, 4,
        // 120, 100.
        const int right = std::max(place.cell.x + place.cell.w, place.label.x + place.label.w);
        const int bottom = std::max(place.cell.y + place.cell.h, place.label.y + place.label.h);
        item->hoverRect = {place.cell.x, place.cell.y, right - place.cell.x, bottom - place.cell.y};
        m_drawn.push_back(id);
    }
}

void SGuiThumbnail::DrawLabel(SGpu* gpu, const PLACE& place, bool selected) {
    const REC2& label = place.label;
    uint32_t fill = place.item->labelColor == kNoColor ? kCellColor : place.item->labelColor;
    if (selected) fill = kSelectedColor;
    if (option & kOptionFlat) {
        gpu->FillRect(label, fill);
    } else {
        gpu->FillRoundRect(label, kLabelRadius, kLabelRadius, fill);
        // A plain fill over the upper half squares the top corners, where the label of a grid cell
        // meets its image.
        gpu->FillRect({label.x, label.y, label.w, label.h / 2}, fill);
    }
    const uint32_t color = selected ? kSelectedText : textColor;
    if (option & kOptionHorizontal)
        gpu->DrawText(place.item->title.GetText(),
                      {label.x + space, label.y, std::max(label.w - space, 0), label.h}, color,
                      SFont::kWordWrap | SFont::kAlignMiddle, -1);
    else
        gpu->DrawText(place.item->title.GetText(), label, color,
                      SFont::kWordWrap | SFont::kAlignMiddle | SFont::kAlignCentre, -1);
}

void SGuiThumbnail::DrawHeader(SGpu* gpu, const PLACE& place, int) {
    if (headerHeight <= 0) return;
    const REC2& band = place.cell;
    gpu->FillRect(band, kHeaderColor);
    gpu->DrawText(place.item->title.GetText(),
                  {band.x + space, band.y, std::max(band.w - 2 * space, 0), band.h}, textColor,
                  SFont::kWordWrap | SFont::kAlignMiddle, -1);
}

// Any of the three buttons changes the selection; which one it was reaches the owner only with
// "NOSELECT". There button is an index from 0 to 2 into the table of values that 4033 carries.
void SGuiThumbnail::OnPress(VEC2 point, int button) {
    SetFocus();
    const ID hit = HitTest(point.x, point.y);
    if (option & kOptionNoSelect) {
        if (hit == kNone) return;
        const WPARAM buttons[] = {kButtonLeft, kButtonMiddle, kButtonRight};
        Notify(kNotifyPressed, hit.value, LPARAM(buttons[button]), nullptr);
    } else if (hit == kNone) {
        SelectItem(kNone, /*byUser=*/true, /*notify=*/true);
    } else if (option & kOptionMultiSelect) {
        if (IsItemSelected(hit))
            RemoveFromSelection(hit, /*byUser=*/true);
        else
            AddToSelection(hit, /*byUser=*/true);
    } else {
        SelectItem(hit, /*byUser=*/true, /*notify=*/true);
    }
    Invalidate();
}

// Null stands for a mouse that has entered or left and clears the hover. Positions come from the
// last paint rather than from a new walk, so after scrolling they are right again once the control
// has been painted.
void SGuiThumbnail::UpdateHover(const VEC2* point) {
    if (!(option & kOptionHighlight)) return;
    ID hovered;
    if (point)
        for (ID id : m_drawn) {
            // An item removed since the last paint is still listed in m_drawn, so the lookup may
            // answer null.
            const _SItem* item = itemsById.Get(id);
            if (item && !item->header && item->hoverRect.Contains(point->x, point->y)) hovered = id;
        }
    const bool changed = hovered != hoverId;
    hoverId = hovered;
    if (changed) Invalidate();
    if (hovered == kNone) {
        HideTip();
        return;
    }
    const _SItem* item = itemsById.Get(hovered);
    if (changed && item && !item->hint.IsEmpty())
        if (SGui* window = GetWindow()) window->SetTip(item->hint.GetText());
}

// Moves by one step and stops at the ends: with content of 500, a view of 300 and a step of 124,
// the position goes from 0 to 124 and then to 200. Content smaller than the view keeps it at 0.
void SGuiThumbnail::OnWheel(bool down) {
    scroll.y += down ? vSpacing : -vSpacing;
    scroll.y = std::clamp(scroll.y, 0, std::max(contentSize.y - viewSize.y, 0));
    scroll.x = std::clamp(scroll.x, 0, std::max(contentSize.x - viewSize.x, 0));
    Invalidate();
}

int64_t SGuiThumbnail::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    const VEC2 point{mouse.x, mouse.y};
    switch (code) {
    case kCtrlLeftDown:
    case kCtrlMiddleDown:
    case kCtrlRightDown:
        // Turns the code into the index 0, 1 or 2 that OnPress expects. This needs the three press
        // codes to be evenly spaced in the order left, middle, right.
        OnPress(point, int(code - kCtrlLeftDown) / int(kCtrlMiddleDown - kCtrlLeftDown));
        break;
    case kCtrlLeftDoubleClick:
        Notify(kNotifyDoubleClick, 0, 0, nullptr);
        Invalidate();
        break;
    case kCtrlMouseMove:
        UpdateHover(&point);
        break;
    default:
        break;
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiThumbnail::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlKeyDown:
        // The selection moves as part of the condition, and a repaint is asked for only if it did
        // move.
        if ((wParam == kKeyLeft && SelectPrevious()) || (wParam == kKeyRight && SelectNext()))
            Invalidate();
        break;
    case kCtrlMouseEnter:
    case kCtrlMouseLeave:
        UpdateHover(nullptr);
        break;
    case kCtrlWheel:
        OnWheel(wParam != 0);
        break;
    // A new width can change the number of columns and with it the height of the content, so both
    // sizes are set again.
    case kCtrlLaidOut: {
        const REC2 view = GetViewRect();
        SetViewSize(view.w, view.h);
        UpdateLayout();
        break;
    }
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

// Does nothing for a control of another type. The items are appended after any already there.
void FillThumbnailSample(SGuiBase* control) {
    auto* browser = dynamic_cast<SGuiThumbnail*>(control);
    if (!browser) return;
    for (int i = 1; i <= kSampleItems; i++)
        browser->AddTextItem(("Label " + std::to_string(i)).c_str(), kLast);
}

void ReadThumbnailMembers(SGuiBase* control, SJsonObj* ctrl) {
    auto* browser = dynamic_cast<SGuiThumbnail*>(control);
    if (!browser) return;
    auto read = [ctrl](const char* key, int maximum) {
        // Limited twice: before the conversion to int, so that a huge value is not cut off to a
        // random one, and after scaling, which may pass the maximum again. A space of 300 becomes
        // 255, at a scale of 1.5 about 382, and then 255.
        return std::min(ScaleByDpi(int(std::clamp<int64_t>(ReadLayoutInt(ctrl, key), 0, maximum))),
                        maximum);
    };
    browser->space = read("space", SGuiThumbnail::kMaxSpace);
    browser->labelHeight = read("labelHeight", SGuiThumbnail::kMaxSide);
    browser->itemHeight = read("height", SGuiThumbnail::kMaxSide);
    browser->itemWidth = read("width", SGuiThumbnail::kMaxSide);
    // Reads the option bits, so these have to be set before this call; otherwise the wheel step
    // lacks the label's height. The content size is left as it was until UpdateLayout runs.
    const int label = (browser->option & SGuiThumbnail::kOptionLabel) ? browser->labelHeight : 0;
    browser->vSpacing = std::max(browser->itemHeight + browser->space + label, 0);
}
