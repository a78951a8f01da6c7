#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/ID.h"
#include "core/base/REC2.h"
#include "core/text/SString.h"
#include "gui/core/SGuiBase.h"

// A row of tabs (type "TAB") that a page switches its sub-views with. A tab has a
// label, a hint shown in the window's caption, an icon of the control's image
// list and a modified mark. Options add a close button for the selected tab, two
// arrows that scroll the row by one tab, and reordering by dragging. A row too
// narrow for its tabs shows the arrows whatever its options, and the wheel scrolls
// it, so that no tab is ever out of reach. Selecting a tab notifies 4027 (by user,
// the selected ID). IDs: 1 and 31 the first tab, 4 the last, above 30 a tab's own.
class SGuiTab : public SGuiBase {
public:
    static constexpr uint32_t kTypeCode = 0x544142; // "TAB"
    // Option bits.
    static constexpr uint64_t kOptionClose = 0x1;
    static constexpr uint64_t kOptionDrag = 0x2;
    static constexpr uint64_t kOptionScroll = 0x4;
    static constexpr uint32_t kNotifySelected = 4027;
    // Colours.
    static constexpr uint32_t kBackground = 0x303030;
    static constexpr uint32_t kSelectedFill = 0x91603D;
    static constexpr uint32_t kText = 0xC0C0C0;
    static constexpr uint32_t kSelectedText = 0xE0E0E0;
    static constexpr uint32_t kSeparator = 0x606060;

    // One tab. The strip owns it; pages change its hint and modified mark through
    // FindTab and lay the row out again.
    struct _SItem {
        ID id;
        SString label;
        SString hint;
        int image = -1; // in the control's image list
        bool modified = false;
        uint64_t userData = 0;
    };

    SGuiTab();
    ~SGuiTab() override;

    void GetType(SString& type) const override;
    bool Create(uint64_t styleWord) override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Tabs. A TAB in the text separates the label from the hint. Position 4, or
    // one that names no tab, appends; else the tab goes in front of the one named.
    // The selection does not change.
    ID AddTab(const char* labelText, int imageIndex, ID position);
    // Selects the tab now at the removed one's place, else the one before it, and
    // notifies 4027 (1, the new selection).
    void RemoveTab(ID tab);
    _SItem* FindTab(ID tab) const;
    int GetTabIndex(ID tab) const;
    // Notifies 4027 and answers the owner's answer; does not repaint.
    int64_t SelectTab(ID tab, bool byUser);

    // Places the tabs from the first visible one as far as they fit left of the
    // previous arrow; the arrows come and go as the tabs need them.
    void UpdateLayout();
    // Whether the arrows scroll the row: asked for, or the tabs need them.
    bool IsScrolling() const;

    uint32_t selectedFill = kSelectedFill;
    uint32_t selectedTextColor = kSelectedText;
    uint32_t separatorColor = kSeparator;
    ID nextId;
    REC2 closeRect;
    REC2 nextRect;
    REC2 previousRect; // its left edge ends the row
    std::vector<std::unique_ptr<_SItem>> tabs;
    std::vector<REC2> tabRects; // empty for a tab not shown
    ID selectedId;
    int firstVisible = 0;
    int visibleCount = 0;
    int minimumTabWidth = 0;
    int hintIndex = -1;

private:
    // The buttons at the right end of the content; then the row.
    void LayoutButtons();
    SFont* GetNormalFont() const;
    // The label as shown: with "*" when modified.
    SString GetShownLabel(const _SItem& tab) const;
    int GetTabAt(VEC2 point) const;
    void DrawTab(SGpu* gpu, int index, bool last);
    void DrawButtons(SGpu* gpu, VEC2 mouse);
    void UpdateHint(int hovered, VEC2 mouse);
    void OnPress(VEC2 point, bool left);
    // Follows the mouse while the left button is held, moving the tab into the
    // slots the tabs had when the press began.
    void DragTab(ID dragged);
    void OnClick(VEC2 point);
    bool IsCloseShown() const;
    bool IsNextShown() const;
    bool IsPreviousShown() const;
    // Whether every tab fits left of the close button without the arrows.
    bool FitsWhole() const;
    int MeasureTab(const _SItem& tab) const;
    // One tab on (forward) or back, when the arrow of that way shows.
    bool ScrollBy(bool forward);

    bool m_crowded = false;
};

// The designer's sample: forty tabs, the second selected.
void FillTabSample(SGuiBase* control);
