#pragma once
#include <cstdint>
#include <vector>

#include "platform/Messages.h"

// Windows on the display. A platform window can own a screen window: a borderless
// window of the display, hidden until shown, whose client area shows the pixels
// presented to it. A window without one sits at the screen's origin with an empty
// client area, as hidden message windows do. The thread that made a window makes
// and changes its screen window. SDL_VIDEODRIVER chooses the display; "offscreen"
// keeps the windows in memory.
namespace platform {

// Connects to the display once for the process; false when there is none.
bool InitVideo();
// The display's vertical dots per inch; 96 when it does not tell.
float GetDisplayDpi();

// A hidden screen window with a client area of that size for the window. False
// without a display, for a window of another thread, one that has a screen window
// already, or a side below 1.
bool CreateScreenWindow(HWND window, int width, int height);
bool HasScreenWindow(HWND window);
bool ShowWindow(HWND window, bool show);
// Moves the window's top-left corner to a screen point and sizes its client area.
bool MoveWindow(HWND window, int x, int y, int width, int height);

// False, leaving the values alone, when the window does not exist.
bool GetClientSize(HWND window, int& width, int& height);
bool ClientToScreen(HWND window, int& x, int& y);
bool ScreenToClient(HWND window, int& x, int& y);

// Shows premultiplied B, G, R, A rows in the client area, from its top left, as far
// as both reach; the alpha bytes are left out. False without a screen window.
bool PresentWindow(HWND window, const std::uint8_t* pixels, int stride, int width, int height);
// What the client area shows, as B, G, R, A rows of 4 x width bytes, alpha 255.
bool ReadWindowPixels(HWND window, std::vector<std::uint8_t>& pixels, int& width, int& height);

// The mouse pointer on the screen; (0, 0) without a display.
void GetCursorPos(int& x, int& y);

} // namespace platform
