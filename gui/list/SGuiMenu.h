#pragma once
#include <cstdint>
#include <memory>

#include "core/base/ID.h"
#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/containers/SArray.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/Forward.h"

// A window's menu bar (style 0x1, type "MNU"), or a popup menu: a borderless tool
// window above its owner whose one control is a list, a row an item. Submenus
// are other popup menus that open beside their row while the mouse rests on it.
// Choosing an item closes the whole chain and notifies 4025 (the command, the
// menu): the owner window first, then the owner page, then the menu's own
// routing. Owners build menus as members and fill them with commands; a menu
// never deletes its submenus.
class SGuiMenu : public SGuiBase {
public:
    static constexpr uint32_t kTypeCode = 0x4D4E55; // "MNU"
    // Style bits.
    static constexpr uint64_t kStyleBar = 0x1;
    static constexpr uint64_t kStyleCheckBoxes = 0x2;   // rows 20 pixels wider, with check boxes
    static constexpr uint64_t kStyleNoLeadColumn = 0x4; // the leading column is 0 wide
    static constexpr uint32_t kNotifyChosen = 4025;
    // The last byte of a row's text: a command, or a submenu entry.
    static constexpr char kMarkerCommand = '\xBD';
    static constexpr char kMarkerSubmenu = '\xBC';
    // Colours.
    static constexpr uint32_t kHoverFill = 0x91603D;
    static constexpr uint32_t kHoverText = 0xE0E0E0;
    static constexpr uint32_t kDisabledText = 0x808080;
    static constexpr uint32_t kLeadColor = 0x3C3C3C;
    static constexpr uint32_t kRowColor = 0x464646;
    // The popup window's style: a border, a tool window, a menu popup.
    static constexpr uint64_t kPopupStyle = 0x441;
    static constexpr DPISIZE kMinWidth{70};

    class _SGui;
    class _SList;

    SGuiMenu();
    // Deletes the popup window with its list; leaves the submenus alone.
    ~SGuiMenu() override;

    void GetType(SString& type) const override;
    // The page told of the chosen items.
    void SetPage(SGuiPage* page) override;
    // A popup makes its window (owned by ownerHandle, set before) and its list.
    bool Create(uint64_t styleWord) override;
    // Empties the rows or the titles.
    void Clear() override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Items. A text is a label, or a label, a TAB and a shortcut. Commands are
    // unique (but 0 for submenu entries); position -1 appends, 0 goes first, k
    // after the row at index k.
    bool AddItem(int command, const char* itemText, bool checked, int position);
    // A bar title, or a popup row that opens the submenu.
    bool AddSubMenu(int command, SGuiMenu* submenu, const char* title);
    // A line after the row at the index; -1 the last row.
    bool AddSeparator(int index);
    void EnableItem(int command, bool on);
    // The check mark of a row, a submenu's row included.
    void CheckItem(int command, bool on);
    bool IsItemChecked(int command) const;
    // False for a disabled item and for a command the menu lacks.
    bool IsItemEnabled(int command) const;
    // The label; the shortcut stays.
    void SetItemText(int command, const char* label);
    SString GetItemText(int command) const;
    int GetItemIndex(int command) const;

    // Opening and closing. A root popup (no parent) takes the keyboard focus and
    // gives it back to the control that had it when it closes; near the work
    // area's right or bottom edge it opens to the left of or above the point.
    void ShowAt(int x, int y, SGuiMenu* parent);
    void ShowAtCursor();
    // Closes the chain of open submenus; with closeSelf also this menu, and with
    // alsoUpward the menus above it.
    void Close(bool alsoUpward, bool closeSelf);
    bool IsOpen() const;
    // The popup's window and list as their framework classes; null for a bar.
    SGui* GetPopupWindow() const;
    SGuiList* GetPopupList() const;
    // The width a popup takes for its rows.
    int GetPopupWidth() const;

    SGuiBase* focusToRestore = nullptr;
    SGuiMenu* parentMenu = nullptr;
    SGuiMenu* openChild = nullptr;
    HWND ownerHandle = nullptr; // the popup window's owner
    SGui* ownerWindow = nullptr;
    SGuiPage* ownerPage = nullptr;
    std::unique_ptr<_SGui> popupWindow;
    _SList* popupList = nullptr; // in the popup window
    uint32_t hoverFill = kHoverFill;
    uint32_t hoverText = kHoverText;
    uint32_t disabledText = kDisabledText;
    SArray<int> barCommands;
    SStringArray barTitles;
    SArray<SGuiMenu*> barSubmenus; // not owned
    SArray<bool> barEnabled;
    SArray<REC2> barRects; // as last drawn
    VEC2 lastPosition;
    int hoveredTitle = -1;

private:
    // The top-level row of the command, or null; popups only.
    SGuiListItem* FindRow(int command) const;
    SGuiListSub* GetTextCell(const SGuiListItem* row) const;
    int FindTitle(int command) const;
    // The new row's ID; none when the list made none.
    ID AddRow(int command, const SString& rowText, SGuiMenu* submenu, int position);
    // The bar's title under a point, or -1.
    int GetTitleAt(VEC2 point) const;
    void OpenTitle(int title);
    void OnBarHover(int title);
    void CloseOne();
    // The popup owned by the given window, answering its focus loss.
    void OnPopupFocusLost(const SGui* receiving);
    // The submenu row under the pointer opens; another open child closes.
    void OnListMove(VEC2 point);
    // A click on an enabled command closes the chain and tells the choice.
    void OnListClick(VEC2 point);
    void Choose(int command);
};

// The designer's sample: the titles "FILE", "EDIT" and "HELP".
void FillMenuSample(SGuiBase* control);
