/*
 * Shows the game screen scaled into a view with the interface items drawn on it, and lets the user
 * move and resize them by key or mouse. LoadImages and LoadItems fill the lists that Draw reads.
 * An item's index in the items list is also its kind and its row in the page's list, which holds
 * the selection. Positions are kept in game pixels and converted through the screen rectangle for
 * drawing and hit testing. An edit changes the item and its JSON together, then refreshes the
 * page's sheet and marks the project modified.
 */
#include "editors/project/PGuiLayout.h"

#include <algorithm>

#include "core/base/Numbers.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/project/LayoutGeometry.h"
#include "editors/project/PPageProject.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "gui/core/GUIWM.h"
#include "gui/core/MouseLoop.h"
#include "gui/core/SGui.h"
#include "gui/list/SGuiList.h"
#include "project/PProjectModel.h"
#include "project/ProjectPaths.h"
#include "project/VOCABULARY.h"
#include "shell/PShell.h"

namespace {

constexpr const char* kPicturePrefix = "LAYOUT_";
// Must stay the length of kPicturePrefix, since names are compared over exactly this many
// characters.
constexpr int kPicturePrefixLength = 7;
// Indices into the pictures, in the order of the interface-image list.
constexpr int kObjectPicture = 5;
constexpr int kObjectPrevPicture = 6;
constexpr int kObjectNextPicture = 7;
constexpr int kPlayerPicture = 8;
constexpr int kPlayerPrevPicture = 9;
constexpr int kPlayerNextPicture = 10;
constexpr int kMagnifyPicture = 3;
// The picture of the kinds drawn as one picture; -1 for the others.
constexpr int kKindPictures[kLayoutItemCount] = {0,  1,  2,  -1, -1, 3,  4,  -1, 11,
                                                 12, 13, 14, 15, 16, 17, 18, 19};
constexpr int kHatchStep = 8;
// The bytes AB and BB are the angle quotes of Windows-1252. The space after an escape also ends
// it; without one, the D of Door would be read as a hex digit.
constexpr const char* kLegendSample = "Use \xAB Key \xBB with \xAB Door \xBB";
constexpr int kSmallestSize = 128;
constexpr int kLargestSize = 256;
constexpr int kSizeStep = 16;
constexpr int kAnchorSize = 3;
constexpr int kFullOpacity = 255;
// Up to this many cells are drawn one by one; more are copied into one picture
// of at most this many pixels.
constexpr size_t kDirectCells = 64;
// Puts the cut edges of a clipped frame outside the area, so they do not show as borders the item
// does not have there.
constexpr int kFrameMargin = 2;
constexpr int64_t kMostBatchedPixels = int64_t(4096) * 4096;

// The rectangle's part within a margin around the area; negative sizes when it
// lies outside.
REC2 ClipFrame(const REC2& rect, const REC2& area) {
    // An item from -5000 to 5000 in an area from 0 to 800 is cut to -2 to 802. The sums are made
    // in 64 bits, since a far item's edge can exceed int.
    const int64_t left = std::max<int64_t>(rect.x, int64_t(area.x) - kFrameMargin);
    const int64_t top = std::max<int64_t>(rect.y, int64_t(area.y) - kFrameMargin);
    const int64_t right =
        std::min<int64_t>(int64_t(rect.x) + rect.w, int64_t(area.x) + area.w + kFrameMargin);
    const int64_t bottom =
        std::min<int64_t>(int64_t(rect.y) + rect.h, int64_t(area.y) + area.h + kFrameMargin);
    return REC2{SaturateToInt(left), SaturateToInt(top), SaturateToInt(right - left),
                SaturateToInt(bottom - top)};
}

} // namespace

void PGuiLayout::GetType(SString& type) const {
    type = kTypeName;
}

void PGuiLayout::SetPage(SGuiPage* page) {
    SGuiBase::SetPage(page);
    // Null on a page of another class; the methods below test owner before using it.
    owner = dynamic_cast<PPageProject*>(page);
    backgroundColor = kBackgroundColor;
}

// Pictures and items.

void PGuiLayout::LoadImages() {
    // The loop appends, so without this a reload would leave the old pictures at the indices in
    // use.
    FreeImages();
    if (!owner || !HasApp()) return;
    PProjectModel& project = GetApp().GetProject();
    const SStringArray& names = project.GetVocabulary().interfaceImages;
    const SString folder = GetProjectImageFolder(project);
    SGpu* gpu = GetGpu();
    for (int i = 0; i < names.GetCount(); i++) {
        const SString& name = names.GetAt(i);
        // The length is tested first, so the comparison never reaches past the end of a short
        // name.
        if (name.GetLength() < kPicturePrefixLength ||
            std::string_view(name.GetText(), kPicturePrefixLength) != kPicturePrefix)
            continue;
        SMem file;
        SSurface* surface = nullptr;
        auto picture = std::make_unique<SImage>();
        if (gpu && file.LoadFile((folder + name).GetText())) {
            if (!picture->Load(&file, file.GetSize())) picture.reset();
            // The picture and the surface are both read from the same buffer, so the second needs
            // it back at the start.
            file.Rewind();
            surface = gpu->LoadSurface(&file);
        }
        // A picture that fails still takes its slot, as null, because the picture constants count
        // slots. Names without the prefix take none.
        images.push_back(surface);
        // Kept only beside a surface. A surface without a picture can still be drawn cell by cell.
        pictures.push_back(surface ? std::move(picture) : nullptr);
    }
}

void PGuiLayout::FreeImages() {
    SGpu* gpu = GetGpu();
    // Surfaces are raw handles given back to the device one by one, while the pictures free
    // themselves with their list.
    for (SSurface* surface : images)
        if (gpu && surface) gpu->ReleaseSurface(surface);
    images.clear();
    pictures.clear();
}

void PGuiLayout::LoadItems() {
    ClearItems();
    if (!owner || !owner->projectJson || !HasApp()) return;
    const SStringArray& names = GetApp().GetProject().GetVocabulary().layoutButtons;
    layoutJson = BindLayoutSection(*owner->projectJson, names);
    for (int kind = 0; kind < names.GetCount(); kind++) {
        const SString key = GetLayoutItemKey(names.GetAt(kind));
        auto item = std::make_unique<_PItem>();
        // Assigns just the LAYOUT_ITEM base, leaving the members _PItem adds to be set on their
        // own.
        static_cast<LAYOUT_ITEM&>(*item) = ReadLayoutItem(layoutJson->GetObj(key.GetText()), kind);
        item->owner = this;
        itemsByName[key.GetText()] = item.get();
        items.push_back(std::move(item));
    }
}

void PGuiLayout::ClearItems() {
    items.clear();
    itemsByName.clear();
    layoutJson = nullptr;
}

PGuiLayout::_PItem* PGuiLayout::FindItem(const char* name) const {
    const auto found = itemsByName.find(name ? name : "");
    return found == itemsByName.end() ? nullptr : found->second;
}

// Geometry.

void PGuiLayout::GetGameSize(int& width, int& height) const {
    // Without an open project page the size comes from the control's own fields.
    const bool open = owner && HasApp();
    width = open ? GetApp().GetProject().GetGameWidth() : gameWidth;
    height = open ? GetApp().GetProject().GetGameHeight() : gameHeight;
}

REC2 PGuiLayout::GetLayoutRect() const {
    const REC2 content = GetViewRect();
    int width = 0, height = 0;
    GetGameSize(width, height);
    // The :: reaches the free function, which the method of the same name hides. The view's x and
    // y are not used, so the result is relative to its corner.
    REC2 screen = ::GetLayoutRect(content.w, content.h, width, height);
    return screen;
}

REC2 PGuiLayout::LayoutToView(const REC2& game) const {
    int width = 0, height = 0;
    GetGameSize(width, height);
    return ::LayoutToView(game, GetLayoutRect(), width, height);
}

VEC2 PGuiLayout::ViewToLayout(VEC2 point) const {
    int width = 0, height = 0;
    GetGameSize(width, height);
    return ::ViewToLayout(point, GetLayoutRect(), width, height);
}

// Drawing.

SSurface* PGuiLayout::GetImage(int index) const {
    return index >= 0 && index < int(images.size()) ? images[size_t(index)] : nullptr;
}

void PGuiLayout::Draw(SGpu* gpu, const REC2& view) {
    if (!gpu) return;
    const REC2 screen = GetLayoutRect();
    gpu->FillRect(view, backgroundColor);
    if (gpu->HasDeviceResources()) {
        gpu->PushClip(view);
        // A hatch line joins the left edge to the top edge, both d pixels from the corner.
        // Reaching the far corner takes w + h, which twice the longer side covers; the clip cuts
        // the rest.
        const int64_t reach = int64_t(view.x) + 2 * int64_t(std::max(view.w, view.h));
        for (int64_t d = kHatchStep; d < reach; d += kHatchStep)
            gpu->DrawLine(view.x, SaturateToInt(view.y + d), SaturateToInt(view.x + d), view.y,
                          kHatchColor, 1);
        gpu->PopClip();
        // Clears the hatch from the game screen, leaving it around the screen.
        gpu->FillRect(screen, backgroundColor);
    }
    gpu->DrawRect(screen, kHatchColor, 1);
    const int selected = GetSelectedKind();
    // Drawn from last to first, so the first item ends on top. HitItem searches from the first and
    // thus finds the one seen on top.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (!(*item)->active) continue;
        const REC2 rect = LayoutToView(REC2{(*item)->x, (*item)->y, std::max((*item)->width, 0),
                                            std::max((*item)->height, 0)});
        DrawItem(gpu, **item, rect, view);
        // A frame far larger than the area is drawn as far as it shows.
        const REC2 frame = ClipFrame(rect, view);
        if (frame.w < 0 || frame.h < 0) continue;
        if ((*item)->kind == selected)
            gpu->DrawRect(frame, kSelectedColor, 1);
        else
            gpu->DrawDottedRect(frame, kLineColor, 1);
    }
}

void PGuiLayout::DrawItem(SGpu* gpu, const _PItem& item, const REC2& rect, const REC2& area) {
    switch (item.kind) {
    case kLayoutItems:
        DrawItemCells(gpu, item, rect, area);
        return;
    case kLayoutPlayers:
        DrawStrip(gpu, item, rect, area);
        return;
    case kLayoutLegend: {
        // The font is shared state of the device, so it is put back for whatever is drawn next.
        SFont* previous = gpu->font;
        gpu->font = font ? font : &ownFont;
        gpu->DrawText(kLegendSample, rect, kLegendColor, item.align | SFont::kNoClip, -1);
        gpu->font = previous;
        return;
    }
    default:
        break;
    }
    const int picture =
        item.kind >= 0 && item.kind < kLayoutItemCount ? kKindPictures[item.kind] : -1;
    if (SSurface* surface = GetImage(picture))
        gpu->DrawSurface(surface, &rect, SGpu::kPlaceStretch, nullptr, kFullOpacity, false, 0,
                         nullptr, nullptr, 0);
    if (item.kind == kLayoutMagnify)
        gpu->DrawEllipse(VEC2{SaturateToInt(rect.x + int64_t(rect.w) / 2),
                              SaturateToInt(rect.y + int64_t(rect.h) / 2)},
                         rect.w / 2, rect.h / 2, kLegendColor, 1);
}

void PGuiLayout::DrawStrip(SGpu* gpu, const _PItem& item, const REC2& rect, const REC2& area) {
    const bool players = item.kind == kLayoutPlayers;
    const CELL_STRIP strip = GetStripCells(rect, players, item.dynamic);
    // Below three cells none would be left between the two ends, so all are drawn alike.
    const bool ends = strip.count >= 3 && (players || item.dynamic == kAnchorSize);
    // Each end falls back to the other kind's picture of the same role.
    SSurface* prev = players ? GetImage(kPlayerPrevPicture) : GetImage(kObjectPrevPicture);
    if (!prev) prev = GetImage(players ? kObjectPrevPicture : kPlayerPrevPicture);
    SSurface* next = players ? GetImage(kPlayerNextPicture) : GetImage(kObjectNextPicture);
    if (!next) next = GetImage(players ? kObjectNextPicture : kPlayerNextPicture);
    std::vector<REC2> middle;
    ForEachStripCell(rect, strip, area, [&](int64_t index, const REC2& cell) {
        SSurface* end = nullptr;
        if (ends && index == 0) end = prev;
        if (ends && index == strip.count - 1) end = next;
        // An end without a picture stays empty instead of taking the middle picture.
        if (!(ends && (index == 0 || index == strip.count - 1))) {
            middle.push_back(cell);
        } else if (end) {
            gpu->DrawSurface(end, &cell, SGpu::kPlaceStretch, nullptr, kFullOpacity, false, 0,
                             nullptr, nullptr, 0);
        }
    });
    DrawCells(gpu, players ? kPlayerPicture : kObjectPicture, middle);
}

void PGuiLayout::DrawItemCells(SGpu* gpu, const _PItem& item, const REC2& rect, const REC2& area) {
    if (item.grid <= 0) {
        DrawStrip(gpu, item, rect, area);
        return;
    }
    // Scaled by the width alone to keep cells square: a grid of 64 on a screen shown at half size
    // gives 32. At least 1, as a tiny view would scale it to 0.
    const int side = std::max(LayoutToView(REC2{0, 0, item.grid, item.grid}).w, 1);
    std::vector<REC2> cells;
    ForEachGridCell(rect, GetGridCells(rect, side, item.dynamic), area,
                    [&](const REC2& cell) { cells.push_back(cell); });
    DrawCells(gpu, kObjectPicture, cells);
}

void PGuiLayout::DrawCells(SGpu* gpu, int index, const std::vector<REC2>& cells) {
    SSurface* surface = GetImage(index);
    if (!surface || cells.empty()) return;
    SImage* picture = index < int(pictures.size()) ? pictures[size_t(index)].get() : nullptr;
    int64_t left = cells.front().x, top = cells.front().y, right = left, bottom = top;
    for (const REC2& cell : cells) {
        left = std::min<int64_t>(left, cell.x);
        top = std::min<int64_t>(top, cell.y);
        right = std::max<int64_t>(right, int64_t(cell.x) + cell.w);
        bottom = std::max<int64_t>(bottom, int64_t(cell.y) + cell.h);
    }
    const REC2 bounds{int(left), int(top), SaturateToInt(right - left),
                      SaturateToInt(bottom - top)};
    // Past 64 cells one surface replaces many draws, provided it stays small enough: 1000 cells of
    // 32 pixels in a row need 32000 x 32 = 1,024,000 pixels.
    const bool batched = picture && cells.size() > kDirectCells &&
                         int64_t(bounds.w) * bounds.h <= kMostBatchedPixels;
    if (!batched) {
        for (const REC2& cell : cells)
            gpu->DrawSurface(surface, &cell, SGpu::kPlaceStretch, nullptr, kFullOpacity, false, 0,
                             nullptr, nullptr, 0);
        return;
    }
    const REC2& first = cells.front();
    SImage tile, canvas;
    // One tile serves the whole batch because the cells of a strip or grid share one size.
    if (!picture->Resize(first.w, first.h, &tile, SImage::kFilterBilinear) ||
        !canvas.Create(bounds.w, bounds.h, SImage::kKindAlpha))
        return;
    for (const REC2& cell : cells)
        canvas.Blit(cell.x - bounds.x, cell.y - bounds.y, &tile, 0, 0, cell.w, cell.h);
    if (SSurface* batch = gpu->CreateSurface(&canvas)) {
        gpu->DrawSurface(batch, &bounds, SGpu::kPlaceStretch, nullptr, kFullOpacity, false, 0,
                         nullptr, nullptr, 0);
        // The surface lives for this one draw and is built again on the next.
        gpu->ReleaseSurface(batch);
    }
}

// Input.

int64_t PGuiLayout::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if (code == kCtrlKeyDown) {
        switch (int(wParam)) {
        case VK_SPACE:
            CycleItemSize();
            break;
        case VK_LEFT:
            MoveItem(-1, 0);
            break;
        case VK_UP:
            MoveItem(0, -1);
            break;
        case VK_RIGHT:
            MoveItem(1, 0);
            break;
        case VK_DOWN:
            MoveItem(0, 1);
            break;
        default:
            break;
        }
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

int64_t PGuiLayout::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    // Returns after the button is released, so the base class sees the press once the drag is
    // over.
    if (code == kCtrlLeftDown) DragItem(VEC2{mouse.x, mouse.y});
    return SGuiBase::OnMouse(code, mouse);
}

SGuiList* PGuiLayout::GetItemList() const {
    return owner ? dynamic_cast<SGuiList*>(owner->FindControl(PPageProject::kLayoutItemId))
                 : nullptr;
}

int PGuiLayout::GetSelectedKind() const {
    SGuiList* list = GetItemList();
    if (!list || list->currentRow == SGuiList::kNone) return -1;
    // Collapsed rows count too, so the index matches the kind whichever rows are open.
    return list->GetRowIndex(list->currentRow, /*expandedOnly=*/false);
}

PGuiLayout::_PItem* PGuiLayout::GetSelectedItem() const {
    const int kind = GetSelectedKind();
    return kind >= 0 && kind < int(items.size()) ? items[size_t(kind)].get() : nullptr;
}

void PGuiLayout::SelectKind(int kind) {
    if (SGuiList* list = GetItemList()) list->SelectRow(kind, /*notify=*/true);
}

int PGuiLayout::GetNextItemSize(int width) {
    // Widths outside the cycle start it again at 128. Inside, the next multiple of 16 is taken:
    // 130 gives 144, and 240 gives 256, which then wraps to 128.
    if (width < kSmallestSize || width >= kLargestSize) return kSmallestSize;
    return (width / kSizeStep + 1) * kSizeStep;
}

void PGuiLayout::FinishEdit() {
    if (owner) {
        owner->FillLayoutSheet();
        if (HasApp()) GetApp().SetModified(true);
    }
    if (visible) Invalidate();
}

void PGuiLayout::CycleItemSize() {
    _PItem* item = GetSelectedItem();
    if (!item || !item->json) return;
    const int size = GetNextItemSize(item->width);
    // The width decides and the height follows, so an item that was not square becomes so.
    item->width = item->height = size;
    item->json->SetInt("width", size);
    item->json->SetInt("height", size);
    FinishEdit();
}

void PGuiLayout::MoveItem(int dx, int dy) {
    _PItem* item = GetSelectedItem();
    if (!item || !item->json) return;
    // An arrow key moves by one game pixel, without the snapping of a drag; the sum saturates at
    // the ends of int.
    item->x = SaturateToInt(int64_t(item->x) + dx);
    item->y = SaturateToInt(int64_t(item->y) + dy);
    item->json->SetInt("x", item->x);
    item->json->SetInt("y", item->y);
    FinishEdit();
}

PGuiLayout::_PItem* PGuiLayout::HitItem(VEC2 game) const {
    // The edges themselves do not hit: an item at x 10 with width 5 takes 11 to 14.
    for (const std::unique_ptr<_PItem>& item : items)
        if (item->active && item->x < game.x && game.x < int64_t(item->x) + item->width &&
            item->y < game.y && game.y < int64_t(item->y) + item->height)
            return item.get();
    return nullptr;
}

void PGuiLayout::DragItem(VEC2 point) {
    if (SGui* window = GetWindow()) window->SetFocusControl(this, /*notify=*/true);
    const VEC2 grip = ViewToLayout(point);
    _PItem* item = HitItem(grip);
    bool changed = false;
    if (item && item->json) {
        SelectKind(item->kind);
        // The start position stays fixed and moves are measured from it, so rounding does not add
        // up. From x 13, a move of 5 gives 18, which snaps to 16.
        const int x0 = item->x, y0 = item->y;
        while (IsLeftButtonHeld()) {
            WaitForMouseInput();
            VEC2 cursor;
            GetCursorPos(cursor);
            const VEC2 game = ViewToLayout(cursor);
            const int64_t x = int64_t(game.x) - grip.x + x0, y = int64_t(game.y) - grip.y + y0;
            const int snappedX = SnapLayoutValue(x);
            const int snappedY = SnapLayoutValue(y);
            bool moved = false;
            // Compared after snapping, so cursor moves within one grid step neither write the JSON
            // nor redraw.
            if (snappedX != item->x) {
                item->x = snappedX;
                item->json->SetInt("x", snappedX);
                moved = true;
            }
            if (snappedY != item->y) {
                item->y = snappedY;
                item->json->SetInt("y", snappedY);
                moved = true;
            }
            changed = changed || moved;
            // This call does not return until the button is released, so the loop redraws the
            // window itself after a step.
            if (moved && visible)
                if (SGui* window = GetWindow()) window->Redraw(/*force=*/true);
        }
    }
    if (visible) Invalidate();
    // Done once after the drag and not per step; a click that moves nothing leaves the project
    // unmodified.
    if (changed && owner) {
        owner->FillLayoutSheet();
        if (HasApp()) GetApp().SetModified(true);
    }
}
