#pragma once

#include "platform/Messages.h"

// Screen windows that another program takes away, destroying or unmapping them
// (the layer's own hides never report). Inside the window layer only.
namespace platform {

// A screen window another program took away, as it was.
struct DISPLAYREMOVAL {
    HWND window = nullptr; // null for none
    HWND owner = nullptr;
    bool shown = false;
    bool popup = false;
};

// Follows the display's report that the X window was unmapped, reparented or
// destroyed, when it is a screen window that left the display: at once, its screen
// window goes and the window no longer shows, so that neither the display nor the
// program asks anything of the window gone, and a focus it held on the display
// goes to its owner's screen window. Answers what it was.
DISPLAYREMOVAL RemoveLeftWindow(unsigned long xwindow);
// What the program makes of a window taken away, in its turn. A shown one ends the
// capture it held, and
// - a popup's focus goes back to its owner;
// - a window of an owner (a box) gets WM_CLOSE as from its close button and keeps
//   the focus it held, as its close gives the keys back where they go, while the
//   display's focus goes to the owner: true, and EndDisplayRemoval follows once the
//   close was taken;
// - a window of no owner (the main window) comes back on a new screen window, as
//   it was, with what it holds.
bool FollowDisplayRemoval(const DISPLAYREMOVAL& removal);
// A focus the window closed still holds, hidden, goes to its owner.
void EndDisplayRemoval(const DISPLAYREMOVAL& removal);

} // namespace platform
