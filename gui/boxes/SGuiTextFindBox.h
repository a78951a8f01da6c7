#pragma once

#include "gui/boxes/SGuiBox.h"
#include "gui/controls/Forward.h"
#include "gui/text/SGuiText.h"

// The modeless find or replace box of a text control: each OK searches, or
// replaces, once in the owner. The text control opens it, and its go-to box,
// through the hooks of TextBoxes.h.
class SGuiText::_SGuiBox : public SGuiBox {
public:
    _SGuiBox(SGuiText* text, bool replacing) : owner(text), replace(replacing) {}

    // Opens the box of the text, or brings back the open one of the same kind.
    static void Open(SGuiText& text, bool replacing, const char* initialText);
    // Runs the go-to box of the text.
    static void RunGoto(SGuiText& text);

    void OnCommand() override;
    int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override;
    SGuiText* GetReplaceControl() const;
    SGuiButton* GetMatchCaseControl() const;

    SGuiText* owner;
    bool replace;
};
