#pragma once
#include <cstdint>
#include <string>

#include "platform/Messages.h"

// Window classes and window handles. A window belongs to the thread that
// creates it: its messages are answered on that thread, and only that thread
// may destroy it. A window whose parent is HWND_MESSAGE is a hidden
// message-only window; a window is shown on screen only through a screen window
// (ScreenWindow.h).

// The parent of message-only windows.
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-3));

// Window styles.
constexpr std::uint32_t WS_POPUP = 0x80000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
// The user sizes the window by its frame, within the limits it answers to
// WM_GETMINMAXINFO, which its screen window tells the window manager.
constexpr std::uint32_t WS_THICKFRAME = 0x00040000;

namespace platform {

// A class gives its windows their procedure. False when the name is taken.
bool RegisterWindowClass(const char* className, WNDPROC procedure);
// Windows already made keep their procedure. False when the class is unknown.
bool UnregisterWindowClass(const char* className);

// Makes a window of a registered class on the calling thread, hidden, at the
// screen's origin with an empty rectangle, and sends it WM_CREATE; null when the
// class is unknown, the parent is no window (nor null, nor HWND_MESSAGE) or
// WM_CREATE answers -1. The extended style (ScreenWindow.h) is for its screen
// window.
HWND CreateWindow(const char* className, const char* name, std::uint32_t style, HWND parent,
                  std::uint32_t exStyle = 0);
// Sends WM_DESTROY, destroys the child windows, then drops the window's queued
// messages and timers. False when the window does not exist, belongs to another
// thread or is being destroyed already.
bool DestroyWindow(HWND window);

bool IsWindow(HWND window);
// The identifier of the thread that owns the window, or 0.
std::uint32_t GetWindowThreadId(HWND window);
// The parent given at creation; null for none, for HWND_MESSAGE and for no window.
HWND GetParent(HWND window);
// Whether the window is the ancestor or one of its children, boxes or popups, at
// any depth.
bool IsWithin(HWND window, HWND ancestor);
// Marks a window that the program shows of its own accord, not at a key or click of
// the person (a completion list): a click made before it showed never goes to it.
void MarkShownUnasked(HWND window);
bool IsShownUnasked(HWND window);
// UTF-8 text; a screen window shows it as its title.
bool SetWindowText(HWND window, const char* text);
std::string GetWindowText(HWND window); // "" for no window

// The mouse capture: the window that gets the mouse messages while a button is
// held. One window holds it at a time; the one that loses it is sent
// WM_CAPTURECHANGED with the new holder (or null) in lParam. SetCapture answers
// the previous holder; a window that does not exist takes nothing.
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();

// What a window procedure answers for messages it leaves alone: WM_CLOSE
// destroys the window; WM_SYSCOMMAND closes (through WM_CLOSE), maximizes,
// minimizes or restores it; WM_SETCURSOR sets the sizing cursors on the edges and
// corners of the frame and the arrow elsewhere; WM_NCHITTEST answers HTCLIENT
// inside the window and HTNOWHERE outside; WM_PAINT makes the window valid;
// everything else answers 0.
LRESULT DefWindowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);

} // namespace platform
