#pragma once
#include <cstdint>

// The vocabulary of the window and message layer: handles, parameters, the
// message record and every message number the program uses. The numbers are
// the ones Windows gives its messages, and the program's own messages keep the
// numbers that the rest of the program and the running game rely on.

struct HWND__;
using HWND = HWND__*; // a window of the platform layer; null is no window

using WPARAM = std::uint64_t;
using LPARAM = std::int64_t;
using LRESULT = std::int64_t;

// A window procedure: the window, the message and its two parameters.
using WNDPROC = LRESULT (*)(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam);

// One message taken from a thread's queue.
struct MSG {
    HWND hwnd = nullptr; // null for a message to the thread itself
    std::uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::uint32_t time = 0; // milliseconds of the message clock when it was queued
};

// What WM_CREATE points its lParam at.
struct CREATESTRUCT {
    HWND parent = nullptr;
    std::uint32_t style = 0;
    const char* name = nullptr;
    const char* className = nullptr;
};

// System messages.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_CREATE = 0x0001;  // answer -1 to refuse the window
constexpr std::uint32_t WM_DESTROY = 0x0002; // the window is going; its handle still works
constexpr std::uint32_t WM_CLOSE = 0x0010;   // the default answer destroys the window
constexpr std::uint32_t WM_QUIT = 0x0012;    // ends GetMessage's loop; wParam is the exit code
constexpr std::uint32_t WM_TIMER = 0x0113;   // wParam is the timer's identifier
// Mouse messages: lParam packs the point in client coordinates as
// (y & 0xFFFF) << 16 | (x & 0xFFFF).
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
// The window loses the mouse capture; lParam is the window that takes it.
constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
// Input messages, the ones PM_QS_INPUT takes.
constexpr std::uint32_t WM_KEYFIRST = 0x0100;
constexpr std::uint32_t WM_KEYLAST = 0x0109;
constexpr std::uint32_t WM_MOUSEFIRST = 0x0200;
constexpr std::uint32_t WM_MOUSELAST = 0x020E;
// The first numbers free for a window class's and for the application's own messages.
constexpr std::uint32_t WM_USER = 0x0400; // 1024
constexpr std::uint32_t WM_APP = 0x8000;  // 32768

// The program's own messages.
// Requests from outside, told apart by wParam: the live link from a running game
// to the live-link window, and questions and orders to framework windows.
constexpr std::uint32_t WM_APP_REQUEST = WM_APP + 500; // 33268
// Blocks of data sent to a hidden window in 32-bit pieces: open (wParam tag,
// lParam length; answers a handle), append (wParam handle, lParam one word),
// finish (wParam handle, lParam a value); the window then sends itself the
// whole block (wParam tag, lParam the block's address).
constexpr std::uint32_t WM_TRANSFER_BLOCK = WM_APP + 502;  // 33270
constexpr std::uint32_t WM_TRANSFER_OPEN = WM_APP + 503;   // 33271
constexpr std::uint32_t WM_TRANSFER_APPEND = WM_APP + 504; // 33272
constexpr std::uint32_t WM_TRANSFER_FINISH = WM_APP + 505; // 33273
// Mouse messages a control holding the capture gets through the application's
// hidden window, lParam packed as the mouse messages' in the control window's
// client coordinates: a move, the capture button's release, and the capture lost.
constexpr std::uint32_t WM_CAPTURE_MOVE = WM_APP + 1001;    // 33769
constexpr std::uint32_t WM_CAPTURE_RELEASE = WM_APP + 1002; // 33770
constexpr std::uint32_t WM_CAPTURE_LOST = WM_APP + 1003;    // 33771
// Socket notifications of the HTTP file server's hidden window: wParam is the
// socket, the low word of lParam the network event, the high word an error.
constexpr std::uint32_t WM_SOCKET_ACCEPT = WM_APP + 2000; // 34768
constexpr std::uint32_t WM_SOCKET_READ = WM_APP + 2001;   // 34769
// A worker's task is done (the parameters say which); also a file changed on disk.
constexpr std::uint32_t WM_TASK_DONE = WM_APP + 2020; // 34788
// A repaint asked for once and deferred until the window has painted.
constexpr std::uint32_t WM_DEFERRED_PAINT = WM_APP + 2021; // 34789
