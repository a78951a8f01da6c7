#include "platform/Focus.h"

#include <memory>

#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"

namespace platform {
namespace {

// The window whose screen window holds the display's focus while the window has
// the layer's; expects the lock held. A child window's is its parent's, a popup's
// its owner's: the display never focuses a popup.
HWND FindDisplayOwner(MessageSystem& system, HWND window) {
    for (int depth = 0; depth < kMaxWindowDepth && window; depth++) {
        const WINDOWREC* record = system.FindWindow(window);
        if (!record) return nullptr;
        if (record->screen && !record->screen->popup) return window;
        window = record->parent == HWND_MESSAGE ? nullptr : record->parent;
    }
    return nullptr;
}

// The shown screen window of the window's display owner; expects the lock held.
std::shared_ptr<SCREENWINDOW> FindFocusScreen(MessageSystem& system, HWND window) {
    const WINDOWREC* owner = system.FindWindow(FindDisplayOwner(system, window));
    return owner && owner->visible ? owner->screen : nullptr;
}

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
        if (window && !display) screen = FindFocusScreen(system, window);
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

HWND GetDisplayOwner(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return FindDisplayOwner(system, window);
}

void KeepDisplayFocus() {
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> screen;
    {
        std::lock_guard lock(system.GetLock());
        if (HWND focus = system.GetFocus()) screen = FindFocusScreen(system, focus);
    }
    if (screen) FocusScreenWindow(*screen);
}

void FollowDisplayFocus(HWND window) {
    MoveFocus(window, /*display=*/true);
    if (window) return;
    ClearKeys();
    if (GetCapture()) ReleaseCapture();
}

} // namespace platform
