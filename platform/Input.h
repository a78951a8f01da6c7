#pragma once
#include <cstdint>

#include "platform/Messages.h"

// The state of the mouse and the keys, as the layer last saw it: it follows every
// event the layer takes from the display, so events pushed by a test count like
// real ones.
namespace platform {

// Flags of TrackMouseEvent.
constexpr std::uint32_t TME_LEAVE = 0x00000002;
constexpr std::uint32_t TME_NONCLIENT = 0x00000010;
constexpr std::uint32_t TME_CANCEL = 0x80000000;

// Two presses of a button make a double click within this many milliseconds and
// this many pixels in each direction.
constexpr std::uint32_t kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 2;

// The pointer on the screen; SetCursorPos moves it and is reported at once, and
// the window under it is asked for its cursor again. Set where it is, it only asks:
// the point known is the last the program took.
void GetCursorPos(int& x, int& y);
void SetCursorPos(int x, int y);
// Negative (the high bit set) while the key or mouse button is held. VK_SHIFT,
// VK_CONTROL and VK_MENU stand for either key of their pair.
std::int16_t GetAsyncKeyState(int virtualKey);
// As GetAsyncKeyState, but while a key message of the display is dispatched, Shift,
// Ctrl and Alt (VK_SHIFT, VK_CONTROL, VK_MENU) answer as they were when that key came,
// though the display may have let go of them since: handlers of key messages read this.
std::int16_t GetKeyState(int virtualKey);

// Asks for one WM_MOUSELEAVE when the pointer leaves the window's client area, or
// with TME_NONCLIENT one WM_NCMOUSELEAVE when it leaves the window's frame; when
// it is not there now, the message comes at once. With TME_CANCEL the request is
// withdrawn. A request for another window ends those of the last one.
bool TrackMouseEvent(HWND window, std::uint32_t flags);
// A request of TrackMouseEvent (TME_LEAVE, or TME_LEAVE | TME_NONCLIENT) is waiting.
bool IsMouseTracked(HWND window, std::uint32_t flags);

} // namespace platform
