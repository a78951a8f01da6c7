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
    // A key message from the display: the modifier keys held when it came (HELD_ bits).
    std::uint8_t heldModifiers = 0;
};

// Bits of MSG::heldModifiers; HELD_KNOWN marks a message that carries them.
constexpr std::uint8_t HELD_SHIFT = 0x01;
constexpr std::uint8_t HELD_CONTROL = 0x02;
constexpr std::uint8_t HELD_MENU = 0x04;
constexpr std::uint8_t HELD_KNOWN = 0x80;

// A window's rectangle: its top-left corner and its size.
struct WINDOWRECT {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WINDOWRECT&) const = default;
};

// What WM_GETMINMAXINFO points its lParam at, filled with the layer's defaults for
// the window to change: the size and place of the maximized window (relative to
// the work area of its display) and the least and largest sizes the user may
// give it.
struct MINMAXINFO {
    int maxWidth = 0;
    int maxHeight = 0;
    int maxX = 0;
    int maxY = 0;
    int minTrackWidth = 0;
    int minTrackHeight = 0;
    int maxTrackWidth = 0;
    int maxTrackHeight = 0;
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
// The window moved; lParam packs its client origin on the screen (in its parent's
// client area for a child window) as a point.
constexpr std::uint32_t WM_MOVE = 0x0003;
// The window's size changed; wParam is a SIZE_ type, lParam packs the client
// width and height as a point.
constexpr std::uint32_t WM_SIZE = 0x0005;
// The window gets the keyboard focus; wParam is the window that lost it, or null.
constexpr std::uint32_t WM_SETFOCUS = 0x0007;
// The window loses the keyboard focus; wParam is the window that gets it, or null.
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
// The window is invalid and shown; the default answer makes it valid.
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010; // the default answer destroys the window
constexpr std::uint32_t WM_QUIT = 0x0012;  // ends GetMessage's loop; wParam is the exit code
constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
// The mouse moved or a button went down over the window, which may set the
// cursor: wParam is the window, the low word of lParam the hit-test code, the high
// word the mouse message. The default answer sets the frame's sizing cursors on
// its edges and the arrow elsewhere.
constexpr std::uint32_t WM_SETCURSOR = 0x0020;
constexpr std::uint32_t WM_GETMINMAXINFO = 0x0024;
constexpr std::uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr std::uint32_t WM_NCCALCSIZE = 0x0083;
// Which part of the window a screen point (lParam, packed) is on: an HT code. The
// default answer is HTCLIENT inside the window and HTNOWHERE outside.
constexpr std::uint32_t WM_NCHITTEST = 0x0084;
constexpr std::uint32_t WM_NCPAINT = 0x0085;
// Mouse messages outside the client area: wParam is the hit-test code, lParam
// packs the screen point.
constexpr std::uint32_t WM_NCMOUSEMOVE = 0x00A0;
constexpr std::uint32_t WM_NCLBUTTONDOWN = 0x00A1;
constexpr std::uint32_t WM_NCLBUTTONUP = 0x00A2;
constexpr std::uint32_t WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr std::uint32_t WM_NCRBUTTONDOWN = 0x00A4;
constexpr std::uint32_t WM_NCRBUTTONUP = 0x00A5;
constexpr std::uint32_t WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr std::uint32_t WM_NCMBUTTONDOWN = 0x00A7;
constexpr std::uint32_t WM_NCMBUTTONUP = 0x00A8;
constexpr std::uint32_t WM_NCMBUTTONDBLCLK = 0x00A9;
// A command of the window's frame: wParam is an SC_ code. The default answer
// closes, maximizes, minimizes or restores the window.
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_TIMER = 0x0113; // wParam is the timer's identifier
// Mouse messages in the client area: lParam packs the point in client coordinates
// as (y & 0xFFFF) << 16 | (x & 0xFFFF), wParam holds the MK_ flags.
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
// The wheel turned: the high word of wParam is the signed distance, 120 a notch,
// positive away from the user; the low word the MK_ flags; lParam packs the
// pointer's screen point.
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
// The user is resizing the window; wParam is the edge (WMSZ_BOTTOMRIGHT here), lParam 0.
constexpr std::uint32_t WM_SIZING = 0x0214;
// The window loses the mouse capture; lParam is the window that takes it.
constexpr std::uint32_t WM_CAPTURECHANGED = 0x0215;
// The pointer left the frame, or the client area, of a window that asked
// TrackMouseEvent to tell it; once per request.
constexpr std::uint32_t WM_NCMOUSELEAVE = 0x02A2;
constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;
// Keys, posted to the window with the keyboard focus: wParam is the virtual key,
// lParam the repeat count (bits 0-15, always 1), the keyboard's scan code (bits
// 16-23), bit 24 for an extended key, bit 30 when the key was down before (an
// auto-repeat, and every release) and bit 31 on release. Keys pressed while Alt is
// down and Ctrl is up, and F10, come as WM_SYSKEYDOWN and WM_SYSKEYUP.
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
// A character typed, after its key's WM_KEYDOWN: wParam is the Windows-1252 byte.
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
// Files dropped on the window: wParam is the drop (DropFiles.h).
constexpr std::uint32_t WM_DROPFILES = 0x0233;
// Input messages, the ones PM_QS_INPUT takes.
constexpr std::uint32_t WM_KEYFIRST = 0x0100;
constexpr std::uint32_t WM_KEYLAST = 0x0109;
constexpr std::uint32_t WM_MOUSEFIRST = 0x0200;
constexpr std::uint32_t WM_MOUSELAST = 0x020E;

// WM_SIZE types.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

// WM_SYSCOMMAND codes; the low four bits are the system's own.
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

// Hit-test codes: what part of a window a point is on.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;

// Keys and buttons held, in the wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual keys, as Windows numbers them; GetAsyncKeyState takes them too.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C; // keypad 5 without Num Lock
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12; // Alt
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21; // Page Up
constexpr int VK_NEXT = 0x22;  // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// Digits and letters are their ASCII capitals: '0' to '9', 'A' to 'Z'.
constexpr int VK_NUMPAD0 = 0x60; // to VK_NUMPAD9 = 0x69
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70; // to VK_F24 = 0x87
constexpr int VK_F10 = 0x79;
// Punctuation, by its place on a US keyboard.
constexpr int VK_OEM_1 = 0xBA;      // ; :
constexpr int VK_OEM_PLUS = 0xBB;   // = +
constexpr int VK_OEM_COMMA = 0xBC;  // , <
constexpr int VK_OEM_MINUS = 0xBD;  // - _
constexpr int VK_OEM_PERIOD = 0xBE; // . >
constexpr int VK_OEM_2 = 0xBF;      // / ?
constexpr int VK_OEM_3 = 0xC0;      // ` ~
constexpr int VK_OEM_4 = 0xDB;      // [ {
constexpr int VK_OEM_5 = 0xDC;      // \ |
constexpr int VK_OEM_6 = 0xDD;      // ] }
constexpr int VK_OEM_7 = 0xDE;      // ' "
constexpr int VK_OEM_102 = 0xE2;    // the key between left Shift and Z
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

// A point packed into an lParam, and back; each coordinate is a signed 16-bit value.
constexpr LPARAM MakePointParam(int x, int y) {
    return LPARAM((std::uint32_t(y) & 0xFFFF) << 16 | (std::uint32_t(x) & 0xFFFF));
}
constexpr int GetParamX(LPARAM lParam) {
    return std::int16_t(lParam & 0xFFFF);
}
constexpr int GetParamY(LPARAM lParam) {
    return std::int16_t((lParam >> 16) & 0xFFFF);
}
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
// Workers handed texts over to the main window, which shows them.
constexpr std::uint32_t WM_HANDOVER = WM_APP + 2022; // 34790
// The build worker ended its run; the build page takes it on the main thread.
constexpr std::uint32_t WM_BUILD_ENDED = WM_APP + 2023; // 34791
// A standard box's own command, posted to itself when it ends with OK.
constexpr std::uint32_t WM_BOX_COMMAND = WM_APP + 2040; // 34808
