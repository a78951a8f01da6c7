#pragma once
#include <vector>

#include "platform/Messages.h"

// The keyboard focus: one window of the process has it, or none. Changing it sends
// WM_KILLFOCUS to the window that loses it and then WM_SETFOCUS to the window that
// gets it, at once, each naming the other in wParam. Focus changes the display
// reports count only when the layer did not make them itself; when the program
// loses the focus, the mouse capture ends and no key counts as held.
namespace platform {

// Answers the window that had the focus. Null takes the focus away; a window
// that does not exist changes nothing.
HWND SetFocus(HWND window);
HWND GetFocus();
// Raises the shown window above the others and gives it the focus; false for no
// window.
bool SetForegroundWindow(HWND window);

// A modal box runs over the windows disabled for it: the window manager is told
// the box is modal, and a focus the display gives one of those windows goes back
// to the box, where their keys belong while it runs. Runs nest; each start is
// ended with EndModalRun for its box, once the box is hidden.
void StartModalRun(HWND box, const std::vector<HWND>& disabled);
void EndModalRun(HWND box);

} // namespace platform
