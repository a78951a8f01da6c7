#pragma once
#include <cstdint>

#include "platform/Messages.h"

// Where windows are and how they show. The layer keeps each window's rectangle
// (its whole area is its client area: the frame is the program's own), its show
// state and the rectangle a maximized or minimized window returns to; a screen
// window follows them. Changes are made by the window's own thread and reach the
// window at once as WM_MOVE and WM_SIZE; changes the user or the window manager
// makes come the same way, a resize by the user after WM_SIZING.
namespace platform {

// Commands of ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1; // shows, restores and activates
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_MAXIMIZE = 3; // shows, maximizes and activates
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5; // shows and activates
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9; // shows, restores and activates

// Flags of SetWindowPos.
constexpr std::uint32_t SWP_NOSIZE = 0x0001;
constexpr std::uint32_t SWP_NOMOVE = 0x0002;
constexpr std::uint32_t SWP_NOZORDER = 0x0004;
constexpr std::uint32_t SWP_NOACTIVATE = 0x0010;
constexpr std::uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr std::uint32_t SWP_HIDEWINDOW = 0x0080;
constexpr std::uint32_t SWP_NOOWNERZORDER = 0x0200;

// A window side is at most this long; a negative side counts as 0.
constexpr int kMaxWindowSide = 32767;

// The window's rectangle on the screen. False, leaving the rectangle alone, when
// the window does not exist.
bool GetWindowRect(HWND window, WINDOWRECT& rect);
// Moves and sizes the window (in its parent's client coordinates for a child
// window) as the flags allow; the stacking order is left alone. False for a window
// of another thread.
bool SetWindowPos(HWND window, int x, int y, int width, int height, std::uint32_t flags);
bool MoveWindow(HWND window, int x, int y, int width, int height);

// Shows, hides, maximizes, minimizes or restores the window by the command.
// Maximizing keeps the restored rectangle and fills the usable part of the
// window's display (its parent's client area for a child window); the window gets
// WM_SIZE SIZE_MAXIMIZED. Commands that activate give the window the focus, and
// hiding the window with the focus takes the focus away. Answers whether the
// window was visible before; false for a window of another thread.
bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);
bool IsZoomed(HWND window);
bool IsIconic(HWND window);

// False, leaving the values alone, when the window does not exist.
bool GetClientSize(HWND window, int& width, int& height);
bool ClientToScreen(HWND window, int& x, int& y);
bool ScreenToClient(HWND window, int& x, int& y);
// The usable part of the display nearest the window (without the panels of the
// desktop), of the display at the origin for no window; false when the display
// does not tell.
bool GetWorkArea(HWND window, WINDOWRECT& area);

// The usable part of the display nearest a rectangle on the screen; false when
// the display does not tell.
bool GetWorkAreaNear(const WINDOWRECT& rect, WINDOWRECT& area);
// The whole display nearest the window, panels included; false when the display
// does not tell.
bool GetMonitorBounds(HWND window, WINDOWRECT& area);

// Where a window goes back to when restored, and whether it is minimized or
// maximized now.
struct WINDOWPLACEMENT {
    WINDOWRECT normal; // on the screen
    bool minimized = false;
    bool maximized = false;
};
// False, leaving the placement alone, when the window does not exist.
bool GetWindowPlacement(HWND window, WINDOWPLACEMENT& placement);
// Sets the rectangle the window is restored to: a window neither maximized nor
// minimized moves there at once. Whether it shows is left as it is. False for a
// window of another thread.
bool SetWindowPlacement(HWND window, const WINDOWRECT& normal);

// A top-level window is asked WM_GETMINMAXINFO when it is maximized, for its
// maximized size and place, and when the user sizes it, for the least and largest
// size it takes.

// Painting: an invalid window that is shown gets WM_PAINT from its thread's
// message loop once no posted message waits, before timers, until it is valid
// again. Any thread may invalidate a window. Showing a window or changing its
// size invalidates it.
bool InvalidateWindow(HWND window);
bool ValidateWindow(HWND window);
// Sends WM_PAINT at once when the window is invalid and shown.
bool UpdateWindow(HWND window);

} // namespace platform
