#pragma once

struct SDL_SysWMmsg;

// Screen windows that another program takes away, destroying or unmapping them
// (the layer's own hides never report). Inside the window layer only.
namespace platform {

// Follows the display's message when it tells that a screen window was taken away.
// The window is off the display from then on: its screen window goes, and a show
// or hide reaches no display. A shown one counts as closed: it hides, the focus
// and capture it held go back to its owner, on the display too, and a window other
// than a popup gets WM_CLOSE as from its close button (a box then ends cancelled).
void FollowDisplayRemoval(const SDL_SysWMmsg& message);

} // namespace platform
