#pragma once

#include "gui/text/Forward.h"

// The find, replace and go-to boxes of text controls, which the library of boxes
// above the text control provides at start-up. Without them the commands do
// nothing.
struct TEXTBOXES {
    // Opens the find (or replace) box of the text, or brings back the open one.
    void (*openFindBox)(SGuiText& text, bool replacing, const char* initialText) = nullptr;
    // Runs the go-to box of the text until the user closes it.
    void (*runGotoBox)(SGuiText& text) = nullptr;
};

// The boxes entered so far.
TEXTBOXES& GetTextBoxes();
