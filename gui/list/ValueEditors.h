#pragma once
#include <cstdint>

#include "gui/core/Forward.h"

// The editors of property values that libraries above the list provide, entered at
// start-up: the text control's one-line box and the colour picker. Without them a
// text value opens no box and a colour value keeps its colour.
struct VALUEEDITORS {
    // What a text box edits, which decides the keys it takes.
    enum TextKind { kPlainText, kDecimalText, kIntegerText };

    // Puts a new one-line box in the cell, created and holding the text with the
    // caret at its end; a secret box never shows nor gives out what is typed.
    SGuiBase* (*placeTextBox)(SGuiCell& cell, const char* text, TextKind kind,
                              bool secret) = nullptr;
    // Asks for a colour; the out colour is written only when the user confirmed.
    bool (*chooseColor)(SGui* parent, uint32_t& out, uint32_t initial, bool dropAlpha) = nullptr;
};

// The editors entered so far; each library sets the members it provides.
VALUEEDITORS& GetValueEditors();
