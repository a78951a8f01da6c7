#pragma once

#include "gui/core/Forward.h"

// The framework's cursors by kind (SCursor's kinds: 0 the arrow, 6 not allowed, 11
// sizing west-east, 12 the up arrow ...).
constexpr int kCursorArrow = 0;
constexpr int kCursorNo = 6;
constexpr int kCursorSizeWE = 11;
constexpr int kCursorUpArrow = 12;

// Gives the window the framework's cursor of that kind; nothing without a window
// or for a kind the framework has not made.
void SetFrameworkCursor(SGui* window, int kind);
