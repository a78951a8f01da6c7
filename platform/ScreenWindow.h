#pragma once
#include <cstdint>
#include <vector>

#include "platform/Messages.h"

// Windows on the display. A platform window can own a screen window: a borderless
// window of the display, shown and placed as the platform window is
// (WindowPosition.h), whose client area shows the pixels presented to it. A window
// without one is not on the display. The thread that made a window makes its
// screen window. SDL_VIDEODRIVER chooses the display; "offscreen" keeps the
// windows in memory.
namespace platform {

// Extended window styles that reach the display.
constexpr std::uint32_t WS_EX_TOPMOST = 0x00000008;    // above every other window
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x00000080; // a utility window, off the task bar
// A popup above its owner (a menu, a drop-down list): the window manager neither
// frames nor focuses it, and the keys stay with the owner's screen window.
constexpr std::uint32_t WS_EX_NOACTIVATE = 0x08000000;

// Connects to the display once for the process; false when there is none. The
// display installs no signal handlers and never quits when its last window closes.
bool InitVideo();
// Connects to the display and tells whether people see its windows: false for
// none, and for the in-memory drivers.
bool IsDisplayVisible();
// Keeps the windows of this process in memory: for runs that must not need a
// display. Takes effect only before the first InitVideo.
void SelectOffscreenDisplay();
// The picture of the screen windows made from now on, as R, G, B, A rows of
// 4 x width bytes (straight alpha). False for a picture of no pixels.
bool SetWindowIcon(const std::uint8_t* pixels, int width, int height);
// The desktop's logical dots per inch (Xft.dpi); 96 when it does not tell.
float GetDisplayDpi();

// A hidden screen window at the window's rectangle with its extended style. A
// window owned by another that is shown is a dialog of its owner's screen window,
// unless it is a popup. False without a display, for a window of another thread,
// one that has a screen window already, or when the display cannot make it.
bool CreateScreenWindow(HWND window);
bool HasScreenWindow(HWND window);
// The display's identifier of the window's screen window, as its events name it;
// 0 without one.
std::uint32_t GetDisplayWindowId(HWND window);
// Screen windows that exist in the process.
int GetScreenWindowCount();

// Shows premultiplied B, G, R, A rows in the client area, from its top left, as far
// as both reach; the alpha bytes are left out. False without a screen window.
bool PresentWindow(HWND window, const std::uint8_t* pixels, int stride, int width, int height);
// What the client area shows, as B, G, R, A rows of 4 x width bytes, alpha 255.
bool ReadWindowPixels(HWND window, std::vector<std::uint8_t>& pixels, int& width, int& height);

// What a press of the left button at a screen point over the window starts,
// from the window's answer to WM_NCHITTEST: the caption moves the window, the
// frame's edges and corners size it, everything else is an ordinary press. A
// press that would be a double click on the caption is an ordinary press.
enum class WindowDrag {
    None,
    Move,
    SizeLeft,
    SizeRight,
    SizeTop,
    SizeTopLeft,
    SizeTopRight,
    SizeBottom,
    SizeBottomLeft,
    SizeBottomRight
};
WindowDrag GetWindowDrag(HWND window, int x, int y);
// The display asks GetWindowDrag when the left button goes down over the window;
// the window manager then moves or sizes it. The offscreen display never asks.
bool HasWindowDrag(HWND window);

} // namespace platform
