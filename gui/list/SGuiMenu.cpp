/*
 * Implements two kinds of menu in one class: a bar that draws its own titles, and a popup window
 * whose list shows the items. A bar keeps its state in parallel arrays that share one index, while
 * a popup keeps its items only in list rows, whose second cell carries the text, the command and
 * the submenu pointer. Create must run before items are added to a popup, because it makes the
 * window and the list. Mouse events reach the popup's list first, which passes moves and clicks to
 * the menu. Open popups are linked by parentMenu and openChild, and Close follows those links
 * before a choice is reported.
 */
#include "gui/list/SGuiMenu.h"

#include <algorithm>

#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "gui/core/DpiScale.h"
#include "gui/core/LiveControl.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/core/SGuiPage.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListHitResult.h"
#include "gui/list/SGuiListItem.h"
#include "gui/list/SGuiListSub.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/WindowPosition.h"

namespace {

// The popup list's own style bits: hot tracking, no selection, no focus, no row
// or column lines.
constexpr uint64_t kListStyle = 0x24308;
constexpr int kRowHeight = 22;
constexpr int kLeadWidth = 16;
// Used only with the 16-wide leading column; under kStyleNoLeadColumn both the width and these
// flags become 0.
constexpr uint64_t kLeadFlags = SGuiListCol::kFlagFirstPartOnly;
// Popup width: the widest row text and these.
constexpr DPISIZE kTextPadding{4};
// Added only for a menu with kStyleCheckBoxes.
constexpr DPISIZE kCheckBoxRoom{24};
constexpr DPISIZE kRowPadding{19};
// Added once, however many rows have a submenu or a shortcut.
constexpr DPISIZE kSubmenuRoom{32};
// A title of the bar is its text and this.
constexpr DPISIZE kTitlePadding{16};
// ShowAtCursor opens the menu this far up and left of the pointer.
constexpr int kCursorOffset = 4;

} // namespace

// The popup's window: closes the menu chain when the focus goes to a window that
// is not another menu popup.
class SGuiMenu::_SGui : public SGui {
public:
    explicit _SGui(SGuiMenu* ownerMenu) : menu(ownerMenu) {}

    // Only a focus loss (wParam 0) of a shown popup counts. When the focus passes to another menu
    // popup the chain stays open, which is what lets a submenu be used. Without a receiving window
    // in x the chain closes as well.
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM, XPARAM* x) override {
        if (code != kGuiFocus || wParam != 0 || !shown) return 0;
        const SGui* receiving = x ? static_cast<const SGui*>(x->item[0]) : nullptr;
        if (receiving && (receiving->style & kStyleMenuPopup)) return 0;
        menu->OnPopupFocusLost(receiving);
        return -1;
    }

    // Not owned: the menu owns this window.
    SGuiMenu* menu;
};

// The popup's list: hovering opens submenus, a click chooses.
class SGuiMenu::_SList : public SGuiList {
public:
    explicit _SList(SGuiMenu* ownerMenu) : menu(ownerMenu) {}

    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override {
        // A move message can arrive although the pointer rests, for instance when a window appears
        // beneath it, so the screen position is compared. Once it differs the flag stays off until
        // the next NotePointer.
        if (code == kCtrlMouseMove && pointerStill) {
            int x = 0, y = 0;
            platform::GetCursorPos(x, y);
            if (x == pointerAtOpen.x && y == pointerAtOpen.y) return -1;
            pointerStill = false;
        }
        // The move still goes on to the base list below, which does its own tracking; a click does
        // not.
        if (code == kCtrlMouseMove) menu->OnListMove({mouse.x, mouse.y});
        if (code == kCtrlLeftClick) {
            // Choosing may delete the menu with this list: nothing is touched after.
            menu->OnListClick({mouse.x, mouse.y});
            return -1;
        }
        return SGuiList::OnMouse(code, mouse);
    }

    // Where the pointer was on the screen when the popup opened; while it stays
    // there the popup takes no motion, so a menu opened under the pointer lights no
    // row and opens no submenu until the pointer moves.
    void NotePointer() {
        platform::GetCursorPos(pointerAtOpen.x, pointerAtOpen.y);
        pointerStill = true;
    }

    SGuiMenu* menu;
    VEC2 pointerAtOpen;
    bool pointerStill = false;
};

SGuiMenu::SGuiMenu() {
    typeCode = kTypeCode;
}

// Cuts the links in both directions, so that neither an open submenu nor the parent keeps a
// pointer to this menu. popupList is only a view into the window's content and is cleared before
// the window goes.
SGuiMenu::~SGuiMenu() {
    if (openChild) openChild->parentMenu = nullptr;
    if (parentMenu && parentMenu->openChild == this) parentMenu->openChild = nullptr;
    popupList = nullptr;
    popupWindow.reset();
}

void SGuiMenu::GetType(SString& type) const {
    type = "Menu";
}

void SGuiMenu::SetPage(SGuiPage* page) {
    ownerPage = page;
}

// A failed popup window still gives true: popupWindow and popupList then stay null, and the item
// methods and ShowAt test for that. A bar returns early and has neither.
bool SGuiMenu::Create(uint64_t styleWord) {
    if (!SGuiBase::Create(styleWord)) return false;
    if (style & kStyleBar) {
        hoverFill = kHoverFill;
        hoverText = kHoverText;
        disabledText = kDisabledText;
        hoveredTitle = -1;
        return true;
    }
    auto window = std::make_unique<_SGui>(this);
    if (!window->Create(kPopupStyle, ownerHandle, 0, false)) return true;
    popupWindow = std::move(window);
    popupWindow->borderWidth = 1;
    auto list = std::make_unique<_SList>(this);
    popupList = list.get();
    popupWindow->rootCell.SetControl(std::move(list));
    popupList->Create(0);
    popupList->style |= kListStyle;
    popupList->rowHeight = kRowHeight;
    SGuiListCol lead;
    lead.width = (style & kStyleNoLeadColumn) ? 0 : kLeadWidth;
    lead.flags = (style & kStyleNoLeadColumn) ? 0 : kLeadFlags;
    // Inserted in front, this column pushes the list's own column to second place, where the code
    // looks for text, check marks and commands.
    popupList->InsertCol(&lead, SGuiList::kFirst);
    if (style & kStyleCheckBoxes)
        popupList->GetCol(SGuiList::kSecond)->flags |= SGuiListCol::kFlagCheckBoxes;
    return true;
}

void SGuiMenu::Clear() {
    if (popupList) {
        popupList->Clear(/*notify=*/true);
        return;
    }
    // These five arrays are indexed together, so they must be emptied together. The hovered index
    // would otherwise point at a title that is gone.
    barCommands.RemoveAll();
    barTitles.DeleteAll();
    barSubmenus.RemoveAll();
    barEnabled.RemoveAll();
    barRects.RemoveAll();
    hoveredTitle = -1;
}

SGuiListSub* SGuiMenu::GetTextCell(const SGuiListItem* row) const {
    return row ? row->GetSub(SGuiList::kSecond) : nullptr;
}

// Gives the first match among the top-level rows and does not look into submenus. Command 0 may
// occur on several submenu rows, so a lookup of 0 reaches just the first of them.
SGuiListItem* SGuiMenu::FindRow(int command) const {
    if (!popupList) return nullptr;
    for (const auto& row : popupList->root->children) {
        const SGuiListSub* cell = GetTextCell(row.get());
        if (cell && cell->intData == command) return row.get();
    }
    return nullptr;
}

int SGuiMenu::FindTitle(int command) const {
    for (int i = 0; i < barCommands.GetCount(); i++)
        if (barCommands[i] == command) return i;
    return -1;
}

// Needs popupList, which the callers check. The row is put together in a local item and handed to
// the list, which returns the ID of the new row; callers take an ID below kFirstFree as failure.
ID SGuiMenu::AddRow(int command, const SString& rowText, SGuiMenu* submenu, int position) {
    SGuiListItem source(popupList);
    SGuiListSub* lead = source.AddSub(popupList->GetCol(SGuiList::kFirst), "");
    SGuiListSub* cell = source.AddSub(popupList->GetCol(SGuiList::kSecond), rowText.GetText());
    if (!lead || !cell) return SGuiList::kNone;
    lead->backgroundColor = kLeadColor;
    cell->backgroundColor = kRowColor;
    cell->intData = command;
    cell->pointerData = submenu;
    ID at = SGuiList::kLast;
    // A positive position names the row to insert after. With rows A, B, C, position 0 puts the
    // new row before A, and position 1 puts it between B and C, at index 2. A position of 3 or
    // more finds no such row and passes kNone.
    if (position == 0) {
        at = SGuiList::kFirst;
    } else if (position > 0) {
        const auto& rows = popupList->root->children;
        at = size_t(position) < rows.size() ? rows[size_t(position)]->id : SGuiList::kNone;
    }
    return popupList->AddItem(source, SGuiList::kRoot, at, /*update=*/true);
}

bool SGuiMenu::AddItem(int command, const char* itemText, bool checked, int position) {
    if (!popupList || FindRow(command)) return false;
    // The marker goes behind the shortcut too: "Open", a TAB and "Ctrl+O" are stored with
    // kMarkerCommand as the last byte. SetItemText and GetItemText depend on that place.
    const ID made = AddRow(command, SString(itemText) + SString(kMarkerCommand), nullptr, position);
    if (made < SGuiList::kFirstFree) return false;
    if (checked) popupList->SetSubCheck(made, 1, SGuiList::kSecond);
    return true;
}

bool SGuiMenu::AddSubMenu(int command, SGuiMenu* submenu, const char* title) {
    if (style & kStyleBar) {
        // One entry goes into each array to keep the indexes aligned. The rectangle stays empty
        // until Draw fills it in. Commands are not checked for duplicates here, unlike in a popup.
        barCommands.Add(command);
        barTitles.Add(title);
        barSubmenus.Add(submenu);
        barEnabled.Add(true);
        barRects.Add(REC2{});
        return true;
    }
    if (!popupList || (command != 0 && FindRow(command))) return false;
    return AddRow(command, SString(title) + SString(kMarkerSubmenu), submenu, -1) >=
           SGuiList::kFirstFree;
}

// Marks an existing row and adds none, so the indexes of the items do not change. With three rows,
// -1 to 2 are accepted; an empty menu gives false.
bool SGuiMenu::AddSeparator(int index) {
    if (!popupList) return false;
    const auto& rows = popupList->root->children;
    if (rows.empty() || index < -1 || index >= int(rows.size())) return false;
    SGuiListItem* row = index == -1 ? rows.back().get() : rows[size_t(index)].get();
    row->flags |= SGuiListItem::kFlagSeparator;
    return true;
}

void SGuiMenu::CheckItem(int command, bool on) {
    if (const SGuiListItem* row = FindRow(command))
        popupList->SetSubCheck(row->id, on ? 1 : 0, SGuiList::kSecond);
}

bool SGuiMenu::IsItemChecked(int command) const {
    const SGuiListItem* row = FindRow(command);
    const SGuiListSub* cell = row ? GetTextCell(row) : nullptr;
    return cell && cell->check == 1;
}

void SGuiMenu::EnableItem(int command, bool on) {
    if (style & kStyleBar) {
        if (const int title = FindTitle(command); title >= 0) barEnabled[title] = on;
        return;
    }
    // Switches all cells of the row, though IsItemEnabled and the mouse handling read only the
    // text cell.
    if (const SGuiListItem* row = FindRow(command))
        popupList->SetSubEnabled(row->id, on, SGuiList::kAll);
}

bool SGuiMenu::IsItemEnabled(int command) const {
    if (style & kStyleBar) {
        const int title = FindTitle(command);
        return title >= 0 && barEnabled[title];
    }
    const SGuiListItem* row = FindRow(command);
    const SGuiListSub* cell = row ? GetTextCell(row) : nullptr;
    return cell && cell->enabled;
}

void SGuiMenu::SetItemText(int command, const char* label) {
    if (style & kStyleBar) {
        if (const int title = FindTitle(command); title >= 0) barTitles.SetAt(title, label);
        return;
    }
    SGuiListSub* cell = GetTextCell(FindRow(command));
    if (!cell) return;
    // The shortcut and the marker stay.
    const SString& old = cell->text;
    // With a TAB, everything from it on is kept, marker included; without one, only the last byte,
    // the marker, is kept. Relabelling "Open", TAB, "Ctrl+O", marker as "Load" gives "Load", TAB,
    // "Ctrl+O", marker. The right side is complete before the assignment changes the text that old
    // refers to.
    const int tab = old.FindChar('\t');
    cell->text = SString(label) + (tab >= 0 ? old.Mid(tab) : old.Right(1));
}

SString SGuiMenu::GetItemText(int command) const {
    if (style & kStyleBar) {
        const int title = FindTitle(command);
        return title >= 0 ? barTitles.GetString(title) : SString();
    }
    const SGuiListSub* cell = GetTextCell(FindRow(command));
    if (!cell) return SString();
    const SString& text = cell->text;
    // Cutting at the TAB drops shortcut and marker in one go. Without a TAB the last byte goes
    // only if it is one of the two markers, and the empty text is tested first because it has no
    // last byte.
    const int tab = text.FindChar('\t');
    if (tab >= 0) return text.Left(tab);
    const char last = text.IsEmpty() ? 0 : text.GetText()[text.GetLength() - 1];
    return last == kMarkerCommand || last == kMarkerSubmenu ? text.Left(text.GetLength() - 1)
                                                            : text;
}

int SGuiMenu::GetItemIndex(int command) const {
    if (style & kStyleBar) return FindTitle(command);
    const SGuiListItem* row = FindRow(command);
    return row ? row->GetIndex() : -1;
}

SGui* SGuiMenu::GetPopupWindow() const {
    return popupWindow.get();
}

SGuiList* SGuiMenu::GetPopupList() const {
    return popupList;
}

bool SGuiMenu::IsOpen() const {
    return popupWindow && popupWindow->shown;
}

// Takes the widest row and adds fixed room. With unscaled sizes, a widest text of 100 gives 100 +
// 4 + 19 = 123, or 123 + 24 + 32 = 179 with check boxes and at least one submenu or shortcut. A
// widest text of 40 gives 63 and is raised to the minimum of 70. Without a font the text counts as
// 0.
int SGuiMenu::GetPopupWidth() const {
    if (!popupList) return kMinWidth;
    SFont* measure = popupList->font;
    int widest = 0;
    bool wide = false;
    for (const auto& row : popupList->root->children) {
        const SGuiListSub* cell = GetTextCell(row.get());
        if (!cell) continue;
        if (measure) widest = std::max(widest, measure->MeasureText(cell->text.GetText(), -1).x);
        wide = wide || cell->pointerData || cell->text.FindChar('\t') >= 0;
    }
    int width =
        widest + kTextPadding + ((style & kStyleCheckBoxes) ? kCheckBoxRoom : 0) + kRowPadding;
    if (wide) width += kSubmenuRoom;
    return std::max(width, int(kMinWidth));
}

// Moves the window to the wanted point first, so that the work area and outer size read afterwards
// belong to the monitor it will appear on. The position is then corrected, and only after that is
// the popup laid out and shown.
void SGuiMenu::ShowAt(int x, int y, SGuiMenu* parent) {
    if (!popupWindow || !popupList) return;
    _SGui& window = *popupWindow;
    // A root popup starts from a closed chain. A submenu skips this, since its parent must stay
    // open.
    if (!parent) Close(/*alsoUpward=*/true, /*closeSelf=*/true);
    lastPosition = {x, y};
    const int width = GetPopupWidth();
    int height = popupList->GetRowsHeight(int(popupList->root->children.size()));
    platform::SetWindowPos(window.handle, x, y, 0, 0,
                           platform::SWP_NOSIZE | platform::SWP_NOZORDER |
                               platform::SWP_NOACTIVATE);
    window.SetClientSize(width, height);
    const REC2 work = window.GetMonitorWorkArea();
    WINDOWRECT rect;
    platform::GetWindowRect(window.handle, rect);
    const int workRight = work.x + work.w, workBottom = work.y + work.h;
    if (!parent) {
        if (!(window.style & SGui::kStyleChild) && work.w > 0 && work.h > 0) {
            // The menu flips to the other side of the point. With a work area ending at 1920, x =
            // 1800 and an outer width of 200, the right edge would be 2000, so the left edge moves
            // to 1600.
            if (rect.x + rect.width > workRight) rect.x = x - rect.width;
            if (rect.y + rect.height > workBottom) rect.y = y - rect.height;
        }
        // Read after the Close above, which may have given the focus back to the control saved by
        // an earlier opening, and before this popup comes to the foreground and takes it.
        focusToRestore = GetFocusControl();
    } else {
        WINDOWRECT above;
        platform::GetWindowRect(parent->popupWindow ? parent->popupWindow->handle : nullptr, above);
        if (work.w > 0 && work.h > 0) {
            // The left side of the parent is used instead, overlapping it by one pixel.
            if (rect.x + rect.width > workRight) rect.x = above.x - rect.width + 1;
            if (rect.y + rect.height > workBottom) {
                // The bottom edges are lined up first. If that pushes the top out of the work
                // area, the excess is cut: with the area starting at 0, a parent's bottom at 500
                // and a height of 600, the top would be -100, so the popup starts at 0 and loses
                // 100.
                rect.y = above.y + above.height - rect.height;
                if (rect.y < work.y) {
                    height = std::max(height - (work.y - rect.y), 0);
                    rect.y = work.y;
                    window.SetClientSize(width, height);
                }
            }
        }
        focusToRestore = nullptr;
        parent->openChild = this;
    }
    platform::SetWindowPos(window.handle, rect.x, rect.y, 0, 0,
                           platform::SWP_NOSIZE | platform::SWP_NOZORDER |
                               platform::SWP_NOACTIVATE);
    parentMenu = parent;
    openChild = nullptr;
    // Must come before the window is shown, because showing it can already bring a mouse move.
    popupList->NotePointer();
    window.LayoutCells(nullptr, /*recompute=*/true);
    window.Show(true);
    // Submenus are shown without taking the foreground, so the root keeps the focus and is the one
    // that restores it.
    if (!parent) platform::SetForegroundWindow(window.handle);
    window.Redraw(/*force=*/true);
}

void SGuiMenu::ShowAtCursor() {
    int x = 0, y = 0;
    platform::GetCursorPos(x, y);
    ShowAt(x - kCursorOffset, y - kCursorOffset, nullptr);
}

// The link is cleared before the child closes. The child's own Close calls this method again for
// its open child, so the deepest popup is hidden first.
void SGuiMenu::CloseOne() {
    if (openChild) {
        SGuiMenu* child = openChild;
        openChild = nullptr;
        child->Close(/*alsoUpward=*/false, /*closeSelf=*/true);
    }
}

// Walks from this menu towards the root and ends at a menu without a popup window. With closeSelf
// false a menu stays shown and only its open submenus go.
void SGuiMenu::Close(bool alsoUpward, bool closeSelf) {
    for (SGuiMenu* menu = this; menu && menu->popupWindow;) {
        // Taken now because parentMenu is cleared below, before the loop moves on.
        SGuiMenu* parent = menu->parentMenu;
        menu->CloseOne();
        if (closeSelf) {
            if (parent && parent->openChild == menu) parent->openChild = nullptr;
            menu->parentMenu = nullptr;
            menu->popupWindow->Show(false);
            // The saved pointer is cleared before SetFocus, so a Close entered again during the
            // focus change has nothing left to restore. The control may have been deleted while
            // the menu was open, hence the IsLiveControl test.
            SGuiBase* saved = menu->focusToRestore;
            menu->focusToRestore = nullptr;
            if (IsLiveControl(saved)) saved->SetFocus();
        }
        if (!alsoUpward) break;
        menu = parent;
    }
}

void SGuiMenu::OnPopupFocusLost(const SGui*) {
    Close(/*alsoUpward=*/true, /*closeSelf=*/true);
    SGui* owner = ownerWindow ? ownerWindow : FindGuiWindow(ownerHandle);
    if (owner) owner->Invalidate();
}

// Called for each accepted move. A submenu that is already open is left alone; moving to a
// command, a disabled row, an empty submenu or no row closes the open child.
void SGuiMenu::OnListMove(VEC2 point) {
    SGuiListHitResult hit;
    popupList->HitTest(&hit, point.x, point.y);
    const SGuiListItem* row = hit.GetRow();
    // The leading column counts as the row's text.
    const SGuiListSub* cell = GetTextCell(row);
    // A disabled row is treated as if it had no submenu.
    auto* submenu = cell && cell->enabled ? static_cast<SGuiMenu*>(cell->pointerData) : nullptr;
    if (submenu && !submenu->IsOpen() && submenu->popupList &&
        !submenu->popupList->root->children.empty()) {
        // ShowAt overwrites openChild without closing the old one, so the previous submenu has to
        // go first.
        CloseOne();
        const _SGui& window = *popupWindow;
        WINDOWRECT rect;
        platform::GetWindowRect(window.handle, rect);
        const int border = (window.style & SGui::kStyleBorder) && !platform::IsZoomed(window.handle)
                               ? window.borderWidth
                               : 0;
        // Counts from the first visible row: row 5 in a list scrolled by 2 gives 3, so the submenu
        // opens three row pitches below the popup's top.
        const int index =
            popupList->GetRowIndex(row->id, /*expandedOnly=*/true) - popupList->scroll.y;
        submenu->ShowAt(rect.x + rect.width - border, rect.y + index * popupList->GetRowPitch(),
                        this);
    } else if (openChild && openChild != submenu) {
        CloseOne();
    }
}

void SGuiMenu::OnListClick(VEC2 point) {
    SGuiListHitResult hit;
    popupList->HitTest(&hit, point.x, point.y);
    const SGuiListSub* cell = GetTextCell(hit.GetRow());
    // A click on a submenu row, a disabled row or no row does nothing and leaves the menu open.
    if (!cell || !cell->enabled || cell->pointerData) return;
    Choose(cell->intData);
}

// Closing comes first, so the handler runs with the popups hidden and the focus given back. The
// owners asked are those of the menu holding the item, not of its parents, so a submenu needs its
// own. A nonzero answer ends the routing; a handler that deletes this menu must give one, since
// the next step reads the menu's members again.
void SGuiMenu::Choose(int command) {
    Close(/*alsoUpward=*/true, /*closeSelf=*/true);
    const WPARAM chosen = WPARAM(command);
    const LPARAM menu = reinterpret_cast<LPARAM>(this);
    if (ownerWindow && ownerWindow->OnNotify(this, kNotifyChosen, chosen, menu, nullptr)) return;
    if (ownerPage && ownerPage->OnNotify(this, kNotifyChosen, chosen, menu, nullptr)) return;
    Notify(kNotifyChosen, chosen, menu, nullptr);
}

// Works on the rectangles of the last Draw, so a title added since then is not found by its new
// place.
int SGuiMenu::GetTitleAt(VEC2 point) const {
    for (int i = 0; i < barRects.GetCount(); i++)
        if (barRects[i].Contains(point.x, point.y)) return i;
    return -1;
}

// The title must be a valid index. The submenu opens as a root popup below the title's left
// corner, because the bar has no popup of its own to serve as parent.
void SGuiMenu::OpenTitle(int title) {
    SGuiMenu* submenu = barSubmenus[title];
    SGui* window = GetWindow();
    if (!submenu || !window) return;
    const REC2& rect = barRects[title];
    VEC2 corner{cell->rect.x + rect.x, cell->rect.y + rect.y + rect.h};
    window->ClientToScreen(corner);
    submenu->ShowAt(corner.x, corner.y, nullptr);
}

// Hovering alone only recolours the bar. If another title's submenu is open, it closes and the one
// under the pointer opens in its place. Leaving the titles (-1) keeps an open submenu.
void SGuiMenu::OnBarHover(int title) {
    if (title == hoveredTitle) return;
    hoveredTitle = title;
    Invalidate();
    if (title < 0) return;
    bool wasOpen = false;
    for (int i = 0; i < barSubmenus.GetCount(); i++) {
        if (i == title || !barSubmenus[i] || !barSubmenus[i]->IsOpen()) continue;
        barSubmenus[i]->Close(/*alsoUpward=*/false, /*closeSelf=*/true);
        wasOpen = true;
    }
    if (wasOpen && barSubmenus[title]) OpenTitle(title);
}

// Besides painting, this lays out the bar: the rectangles stored here are what the mouse methods
// test against. With unscaled padding, texts 30 and 40 wide starting at 0 take 0 to 46 and 46 to
// 102.
void SGuiMenu::Draw(SGpu* gpu, const REC2& view) {
    gpu->FillRect(view, backgroundColor);
    if (!(style & kStyleBar)) return;
    int x = view.x;
    for (int i = 0; i < barTitles.GetCount(); i++) {
        const SString& title = barTitles.GetAt(i);
        const int width =
            (gpu->font ? gpu->font->MeasureText(title.GetText(), -1).x : 0) + kTitlePadding;
        const REC2 rect{x, view.y, width, view.h};
        uint32_t color = textColor;
        // Disabled goes before hovered, so a disabled title gets no hover fill.
        if (!enabled || !barEnabled[i]) {
            color = disabledText;
        } else if (i == hoveredTitle) {
            if (hoverFill != kNoColor) gpu->FillRect(rect, hoverFill);
            color = hoverText;
        }
        gpu->DrawText(title.GetText(), rect, color, SFont::kAlignCentre | SFont::kAlignMiddle, -1);
        barRects[i] = rect;
        x += width;
    }
}

int64_t SGuiMenu::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (style & kStyleBar) {
        // Submenus open on the press, not on the release. The base class still receives the event
        // afterwards.
        if (code == kCtrlLeftDown) {
            if (const int title = GetTitleAt({mouse.x, mouse.y}); title >= 0) OpenTitle(title);
        } else if (code == kCtrlMouseMove) {
            OnBarHover(GetTitleAt({mouse.x, mouse.y}));
        }
    }
    return SGuiBase::OnMouse(code, mouse);
}

int64_t SGuiMenu::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if ((style & kStyleBar) && code == kCtrlMouseLeave) OnBarHover(-1);
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

// A control that is not a menu is left as it is. The three titles can share command 0 on a bar,
// and having no submenu they open nothing.
void FillMenuSample(SGuiBase* control) {
    auto* bar = dynamic_cast<SGuiMenu*>(control);
    if (!bar) return;
    for (const char* title : {"FILE", "EDIT", "HELP"})
        bar->AddSubMenu(0, nullptr, title);
}
