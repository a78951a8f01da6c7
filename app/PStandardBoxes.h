#pragma once
#include <cstdint>

#include "core/text/SString.h"
#include "platform/Messages.h"

// The toolkit's standard boxes as the shell reaches them. The defaults stand in
// until the toolkit has its boxes: a message goes to standard error, an input box
// and a box of buttons are cancelled. Tests put in their own.
// FIXME: call the toolkit's ShowMessageBox, ShowInputBox and ShowGuiBox once they exist.
class PStandardBoxes {
public:
    virtual ~PStandardBoxes() = default;

    // A modal box with the caption, the text and an OK button.
    virtual void ShowMessageBox(HWND owner, const char* caption, const char* text);
    // The modal single-line box: the text in, the typed text out; a selection column
    // below 0 puts the caret at the end, else selects from there on. False on Cancel.
    virtual bool ShowInputBox(SString& text, HWND owner, const char* caption, int selectFrom,
                              uint32_t style);
    // A box of a kind of buttons; the button chosen, 0 when it was closed.
    virtual int ShowGuiBox(int kind, HWND owner, const char* caption, const char* text);
};

// The boxes in use.
PStandardBoxes& GetStandardBoxes();
// Puts other boxes in use (null: the defaults); answers those used before.
PStandardBoxes* SetStandardBoxes(PStandardBoxes* boxes);
