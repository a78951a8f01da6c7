#pragma once
#include <cstdint>
#include <string>

#include "platform/Messages.h"
#include "platform/ScreenWindow.h"

struct SDL_Window;

// Inside the window layer: what its parts (windows, positions, focus, input and the
// display's events) share. Nothing here is for use outside platform/. The display
// functions are called without the message system's lock held.
namespace platform {

// The display's window behind a platform window.
struct SCREENWINDOW {
    SDL_Window* window = nullptr; // null once destroyed as it left the display
    std::uint32_t displayId = 0;
    // The display asks the layer which parts of the window move and size it.
    bool dragParts = false;
    // Never focused by the display: the keys stay with its owner's screen window.
    bool popup = false;
    // Kept above its owner by the window manager, which leaves its keys to the program.
    bool dialog = false;
    // Sized by the user within limits (WS_THICKFRAME).
    bool sizable = false;

    explicit SCREENWINDOW(SDL_Window* made);
    ~SCREENWINDOW();
    SCREENWINDOW(const SCREENWINDOW&) = delete;
    SCREENWINDOW& operator=(const SCREENWINDOW&) = delete;
};

// The display side of a window's state. A rectangle is on the screen; an empty one
// leaves the display window 1 x 1.
void PlaceScreenWindow(SCREENWINDOW& screen, const WINDOWRECT& rect);
void ShowScreenWindow(SCREENWINDOW& screen, bool show);
void MinimizeScreenWindow(SCREENWINDOW& screen);
void RestoreScreenWindow(SCREENWINDOW& screen);
void SetScreenWindowTitle(SCREENWINDOW& screen, const std::string& title);
void FocusScreenWindow(SCREENWINDOW& screen);
// Above the display's other windows; a hidden window stays hidden.
void RaiseScreenWindow(SCREENWINDOW& screen);
// The usable part of the display nearest the rectangle, or all of it; false
// without a display.
bool GetDisplayWorkArea(const WINDOWRECT& near, WINDOWRECT& area);
bool GetDisplayBounds(const WINDOWRECT& near, WINDOWRECT& area);

// The least and largest sizes the user may give the window (minTrack... and
// maxTrack...), as it answers WM_GETMINMAXINFO asked with the layer's defaults (0
// and kMaxWindowSide when it sets none); the least is no larger than the usable
// part of its display.
MINMAXINFO GetSizeLimits(HWND window);

// Changes the display or the user made, followed by the window's record and its
// messages; the display's answers to the layer's own changes change nothing.
void FollowDisplayMove(HWND window, int x, int y);
void FollowDisplaySize(HWND window, int width, int height);
void FollowDisplayMaximize(HWND window);
void FollowDisplayMinimize(HWND window);
void FollowDisplayRestore(HWND window);
// The window gets the focus; null when the program loses it.
void FollowDisplayFocus(HWND window);
// The window whose screen window the display focuses while the window has the
// layer's focus: itself, or for a child or a popup the window it belongs to;
// null for none.
HWND GetDisplayOwner(HWND window);
// Asks the display again to focus the screen window of the focus's display owner,
// as the display may have focused a window just shown.
void KeepDisplayFocus();
// A window about to leave the display while the focus is in it hands the display's
// focus to its owner first: in between, the server would drop every key typed.
void HandOnDisplayFocus(HWND leaving);

// Input state, kept from every event the layer takes.
void SetPointer(int x, int y);
// Keys and mouse buttons by their virtual keys.
void SetKeyDown(int virtualKey, bool down);
void ClearKeys();
// The MK_ flags of the buttons and keys held now.
WPARAM GetMouseKeyFlags();
// The HELD_ bits of the modifier keys held now, HELD_KNOWN included.
std::uint8_t GetHeldModifiers();
// Makes held (MSG::heldModifiers) what GetKeyState answers on this thread while a
// message is dispatched; answers what it answered before.
std::uint8_t ExchangeDispatchedModifiers(std::uint8_t held);
// Posts an input message to the window, with the modifier keys it carries.
bool PostInputMessage(HWND window, MSG msg);
// Counts a press of a button (its virtual key) at a screen point for double
// clicks: 2 when it is the second press of that button in that window within
// kDoubleClickTime and kDoubleClickDistance of the first (a third quick press
// counts 1 again). With note false nothing is remembered.
int CountPress(HWND window, int button, int x, int y, std::uint32_t time, bool note);
// A key pressed, other than Shift, Ctrl or Alt, makes the next press a first one:
// a person who typed between two clicks clicked twice, and the keys may have moved
// what the first click chose.
void EndPressCount(const MSG& key);
// The time of the press the display handles now, for counting it: when the person
// made it, as the X server tells, else when the display took it.
std::uint32_t GetPressTime();
// The pointer is over this part of this window now (null: no window); posts the
// leave messages that TrackMouseEvent asked for.
void SetPointerWindow(HWND window, LRESULT hit);
// A press of the left button on a window's caption or frame, at a screen point,
// with the X server's time of the press.
struct DRAGPRESS {
    HWND window = nullptr;
    WindowDrag kind = WindowDrag::None;
    int x = 0, y = 0;
    std::uint32_t time = 0;
};
// The press the display is about to give moves or sizes the window by the pointer
// once the press is taken, in its turn, until the left button goes up: what a
// window manager does. A size stays within the window's limits (WM_GETMINMAXINFO).
// A move starts once the pointer has passed the drag threshold, a maximized window
// restored under the press then (RestoreUnderPointer); let go before, the window
// stays as it is.
void NoteWindowDragPress(const DRAGPRESS& press);
// Restores a maximized window with the screen column x of its caption at the same
// share of the restored caption's width, and its top where it was, as desktops do
// for a caption dragged. False for a window not maximized.
bool RestoreUnderPointer(HWND window, int x);

} // namespace platform
