#include "platform/Focus.h"

#include <memory>

#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"

namespace platform {
namespace {

// Moves the focus; display is set when the display reported the change, which
// then needs no telling.
HWND MoveFocus(HWND window, bool display) {
    MessageSystem& system = MessageSystem::Get();
    HWND previous = nullptr;
    std::shared_ptr<SCREENWINDOW> screen;
    {
        std::lock_guard lock(system.GetLock());
        previous = system.GetFocus();
        if (window == previous) return previous;
        WINDOWREC* record = system.FindWindow(window);
        if (window && !record) return previous;
        system.SetFocus(window);
        if (record && record->visible && !display) screen = record->screen;
    }
    if (screen) FocusScreenWindow(*screen);
    if (previous) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window) SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

} // namespace

HWND SetFocus(HWND window) {
    return MoveFocus(window, /*display=*/false);
}

bool SetForegroundWindow(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> screen;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        if (!record) return false;
        if (record->visible) screen = record->screen;
    }
    if (screen) RaiseScreenWindow(*screen);
    MoveFocus(window, /*display=*/false);
    return true;
}

HWND GetFocus() {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.GetFocus();
}

void FollowDisplayFocus(HWND window) {
    MoveFocus(window, /*display=*/true);
    if (window) return;
    ClearKeys();
    if (GetCapture()) ReleaseCapture();
}

} // namespace platform
