#pragma once
#include <cstdint>
#include <memory>

#include "core/text/Forward.h"
#include "gui/core/SGuiBase.h"
#include "gui/list/Forward.h"

// A drop-down chooser (type "CBO"): one line showing the chosen entry, which a
// click opens as a list of the entries in a popup under it. The text changes
// only when an entry is chosen or selected; each change notifies 4002 (by user,
// the entry's index; 0 and 0 when the owner selected). Entries are the list's
// top-level rows, their text in the first column. A combo in the designer's
// preview has no popup and never opens.
class SGuiCombo : public SGuiBase {
public:
    static constexpr uint32_t kTypeCode = 0x43424F; // "CBO"
    static constexpr uint32_t kNotifySelection = 4002;
    static constexpr int kRowLimit = 16;
    // Colours.
    static constexpr uint32_t kBackground = 0x303030;
    static constexpr uint32_t kText = 0xC0C0C0;
    static constexpr uint32_t kLine = 0x385441;
    static constexpr uint32_t kDisabledLine = 0x505050;
    static constexpr uint32_t kHoverFrame = 0xD0D0D0;
    static constexpr uint32_t kDisabledText = 0x404040;
    // The popup's style: a border, a tool window, above the others.
    static constexpr uint64_t kPopupStyle = 0xC1;

    class _SGuiList;
    class _SPopupList;

    SGuiCombo();
    // Destroys the popup with its list.
    ~SGuiCombo() override;

    void GetType(SString& type) const override;
    // False without an owner cell; makes the popup unless the window is a
    // designer's preview.
    bool Create(uint64_t styleWord) override;
    // Removes every entry; the shown text stays.
    void Clear() override;
    void Draw(SGpu* gpu, const REC2& view) override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    int64_t OnMouse(uint32_t code, const GUIMOUSE& mouse) override;

    // Entries. Index 0 goes first, another existing index in front of that entry,
    // any other appends.
    bool AddItem(const char* itemText, int index);
    void AddItems(const SStringArray* texts);
    // Out of range: no entry, an empty text. Notifies 4002 (0, 0) and repaints.
    void SetSelection(int index);
    // The first entry of that text (letter case counts unless the list's style
    // says otherwise); false, changing nothing, when there is none.
    bool SelectText(const char* find);
    // -1 when no entry is current.
    int GetSelection() const;
    // Opens the popup under the combo, at most the row limit of rows high.
    void OpenPopup();

    SGui* GetPopupWindow() const;
    SGuiList* GetList() const;

    _SGuiList* list = nullptr; // in the popup
    std::unique_ptr<_SPopupList> popup;
    int rowLimit = kRowLimit;
    bool hovered = false;

private:
    // The current entry's text, shown, and told with 4002.
    void ShowCurrent(WPARAM byUser, LPARAM index);
    // Hides the popup; the focus it had goes back to the combo's window.
    void HidePopup();
};
