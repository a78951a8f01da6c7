/*
 * Keeps window classes and windows as records of the one MessageSystem, looked up by handle under
 * its lock. Functions copy what they need from a record and let go of the lock before they call a
 * window procedure, send a message or touch the display, because a procedure may call back into
 * these functions. A window's life runs from CreateWindow, which adds the record and then sends
 * WM_CREATE, to DestroyWindow, which marks the record, tells the window and its children, and
 * removes the record last. DefWindowProc closes that circle by turning WM_CLOSE into
 * DestroyWindow.
 */
#include "platform/Window.h"

#include "platform/Cursor.h"
#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"
#include "platform/WindowLayer.h"
#include "platform/WindowPosition.h"

namespace platform {
namespace {

// The sizing cursor of a frame's edge or corner; the arrow elsewhere.
SystemCursor GetFrameCursor(LRESULT hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return SystemCursor::SizeWE;
    case HTTOP:
    case HTBOTTOM:
        return SystemCursor::SizeNS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return SystemCursor::SizeNWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return SystemCursor::SizeNESW;
    default:
        return SystemCursor::Arrow;
    }
}

void RunSystemCommand(HWND window, WPARAM command) {
    // The low four bits are masked off before the comparison: 0xF012 is treated as 0xF010.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        // Sent as a message, so that the window's own procedure can decline to close.
        SendMessage(window, WM_CLOSE, 0, 0);
        break;
    case SC_MAXIMIZE:
        ShowWindow(window, SW_MAXIMIZE);
        break;
    case SC_MINIMIZE:
        ShowWindow(window, SW_MINIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(window, SW_RESTORE);
        break;
    default:
        break;
    }
}

LRESULT HitTestWindow(HWND window, LPARAM point) {
    WINDOWRECT rect;
    if (!GetWindowRect(window, rect)) return HTNOWHERE;
    int x = GetParamX(point) - rect.x, y = GetParamY(point) - rect.y;
    // The right and bottom edges lie outside: with rect.x 100 and width 50, column 149 is inside
    // and 150 is not. An empty rectangle is never hit.
    return x >= 0 && y >= 0 && x < rect.width && y < rect.height ? HTCLIENT : HTNOWHERE;
}

} // namespace

bool RegisterWindowClass(const char* className, WNDPROC procedure) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.AddClass(className, procedure);
}

bool UnregisterWindowClass(const char* className) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.RemoveClass(className);
}

HWND CreateWindow(const char* className, const char* name, std::uint32_t style, HWND parent,
                  std::uint32_t exStyle) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    WNDPROC procedure = system.FindClass(className);
    if (!procedure) return nullptr;
    if (parent && parent != HWND_MESSAGE && !system.FindWindow(parent)) return nullptr;
    THREADQUEUE& queue = system.GetCurrentQueue();
    WINDOWREC record;
    record.procedure = procedure;
    record.threadId = queue.threadId;
    record.parent = parent;
    record.style = style;
    record.exStyle = exStyle;
    record.text = name ? name : "";
    // The record is in place before WM_CREATE, so the procedure can already use the handle while
    // it answers.
    HWND window = system.AddWindow(std::move(record));
    lock.unlock();

    // Lives on this stack frame: the procedure may read it through lParam only during WM_CREATE.
    CREATESTRUCT create{parent, style, name, className};
    // A window that refuses its creation still gets WM_DESTROY, through DestroyWindow.
    if (procedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    return window;
}

bool DestroyWindow(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    WINDOWREC* record = system.FindOwnWindow(window);
    if (!record || record->destroying) return false;
    // Set under the lock before any message goes out: a second DestroyWindow from the WM_DESTROY
    // handler then returns false instead of starting over.
    record->destroying = true;
    WNDPROC procedure = record->procedure;
    std::vector<HWND> children = system.FindChildren(window);
    lock.unlock();

    HandOnDisplayFocus(window);
    procedure(window, WM_DESTROY, 0, 0);
    // The list was taken before WM_DESTROY was sent; for a child the handler has destroyed since,
    // the call just returns false.
    for (HWND child : children)
        DestroyWindow(child);

    lock.lock();
    // Removed last, so that the handle still resolves while the window and its children handle
    // WM_DESTROY.
    system.RemoveWindow(window);
    return true;
}

bool IsWindow(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.FindWindow(window) != nullptr;
}

std::uint32_t GetWindowThreadId(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    return record ? record->threadId : 0;
}

HWND GetParent(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    return record && record->parent != HWND_MESSAGE ? record->parent : nullptr;
}

bool IsWithin(HWND window, HWND ancestor) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    // Handles are compared before the lookup, so a window is within itself, while a null window is
    // within nothing. The depth limit ends the walk even on a very long chain of parents.
    for (int depth = 0; depth < kMaxWindowDepth && window; depth++) {
        if (window == ancestor) return true;
        const WINDOWREC* record = system.FindWindow(window);
        window = record && record->parent != HWND_MESSAGE ? record->parent : nullptr;
    }
    return false;
}

void MarkShownUnasked(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    if (WINDOWREC* record = system.FindWindow(window)) record->unasked = true;
}

bool IsShownUnasked(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    const WINDOWREC* record = system.FindWindow(window);
    return record && record->unasked;
}

bool SetWindowText(HWND window, const char* text) {
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> screen;
    std::string title = text ? text : "";
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        if (!record) return false;
        record->text = title;
        // The shared pointer keeps the screen window's object alive once the lock is gone, even if
        // the window is destroyed meanwhile.
        screen = record->screen;
    }
    if (screen) SetScreenWindowTitle(*screen, title);
    return true;
}

std::string GetWindowText(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    return record ? record->text : std::string();
}

HWND SetCapture(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    HWND previous = system.GetCapture();
    if (!system.FindWindow(window)) return previous;
    system.SetCapture(window);
    lock.unlock();
    // The new holder is recorded first, so the loser's handler already sees it in GetCapture. A
    // window that captures again is told nothing.
    if (previous && previous != window)
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

bool ReleaseCapture() {
    MessageSystem& system = MessageSystem::Get();
    std::unique_lock lock(system.GetLock());
    HWND previous = system.GetCapture();
    system.SetCapture(nullptr);
    lock.unlock();
    // Without a holder nobody is told, and the answer is true all the same.
    if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture() {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.GetCapture();
}

LRESULT DefWindowProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        RunSystemCommand(window, wParam);
        return 0;
    case WM_SETCURSOR:
        // The low word holds the hit code as a signed 16-bit number: 0xFFFF becomes -1, which
        // falls to the arrow, not 65535.
        SetCursor(LoadSystemCursor(GetFrameCursor(std::int16_t(lParam & 0xFFFF))));
        return 1;
    case WM_NCHITTEST:
        return HitTestWindow(window, lParam);
    case WM_PAINT:
        ValidateWindow(window);
        return 0;
    default:
        return 0;
    }
}

} // namespace platform
