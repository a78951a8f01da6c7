#pragma once
#include <cstdint>

#include "gui/core/SGui.h"
#include "gui/list/Forward.h"

// The popup of one property edit: a top-most tool window with a 1-pixel border
// over the value cell, holding a text box or the list of the value's choices.
// Losing the focus or Enter accepts the edit, Escape cancels it. The edited
// cell owns the popup.
class SGuiListPropertyGui : public SGui {
public:
    static constexpr uint64_t kStyle = kStyleBorder | kStyleToolWindow | kStyleTopmost;

    explicit SGuiListPropertyGui(SGuiListSub* editedCell);

    int64_t OnNotify(SGuiBase* sender, uint32_t code, WPARAM wParam, LPARAM lParam,
                     XPARAM* x) override;

    // Hides the shown popup, commits the edit unless cancelled and gives the list
    // the keyboard focus back. Nothing when the popup is hidden.
    void Close(bool cancel);
    // The text box or the choice list; null before one is put in.
    SGuiBase* GetEditControl() const;

    SGuiListSub* cell; // null once the cell went
};
