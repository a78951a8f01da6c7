#include "platform/WindowRemoval.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Focus.h"
#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"
#include "platform/WindowManager.h"

namespace platform {
namespace {

// A window taken off the display, as it was.
struct TAKENWINDOW {
    bool shown = false;
    bool popup = false;
    HWND owner = nullptr;
};

// A window with its screen window, and whether the program shows it.
struct SHOWNSCREEN {
    HWND window = nullptr;
    std::shared_ptr<SCREENWINDOW> screen;
    bool shown = false;
};

// The window whose screen window is that X window; no window for none.
SHOWNSCREEN FindWindowOfX(unsigned long xwindow) {
    std::vector<SHOWNSCREEN> screens;
    {
        MessageSystem& system = MessageSystem::Get();
        std::lock_guard lock(system.GetLock());
        for (HWND window : system.GetScreenWindows())
            if (const WINDOWREC* record = system.FindWindow(window))
                screens.push_back({window, record->screen, record->visible});
    }
    for (SHOWNSCREEN& candidate : screens)
        if (IsXWindow(candidate.screen->window, xwindow)) return std::move(candidate);
    return {};
}

// The window loses its screen window, which goes with the caller's last hold on
// it, and no longer shows.
TAKENWINDOW TakeOffDisplay(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (!record || !record->screen) return {};
    TAKENWINDOW taken{record->visible, record->screen->popup,
                      record->parent == HWND_MESSAGE ? nullptr : record->parent};
    record->screen.reset();
    record->visible = false;
    return taken;
}

// Whether the window is the ancestor, or a child or owned window of it.
bool IsWithin(HWND window, HWND ancestor) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    for (int depth = 0; depth < kMaxWindowDepth && window; depth++) {
        if (window == ancestor) return true;
        const WINDOWREC* record = system.FindWindow(window);
        window = record && record->parent != HWND_MESSAGE ? record->parent : nullptr;
    }
    return false;
}

// The input the window held goes back to its owner, and the display's focus with
// it: the display gave it to no window when it took the window away.
void GiveBackInput(HWND window, HWND owner) {
    if (HWND capture = GetCapture(); capture && IsWithin(capture, window)) ReleaseCapture();
    if (HWND focus = GetFocus(); focus && IsWithin(focus, window)) SetFocus(owner);
    KeepDisplayFocus();
}

} // namespace

void FollowDisplayRemoval(const SDL_SysWMmsg& message) {
    unsigned long xwindow = 0;
    if (!ReadWindowRemoval(message, xwindow)) return;
    SHOWNSCREEN found = FindWindowOfX(xwindow);
    if (!found.window || !HasLeftDisplay(found.screen->window, found.shown)) return;
    const HWND window = found.window;
    const TAKENWINDOW taken = TakeOffDisplay(window);
    DestroyLeftWindow(found.screen->window);
    found.screen->window = nullptr;
    found.screen.reset();
    if (!taken.shown) return;
    GiveBackInput(window, taken.owner);
    if (!taken.popup) PostMessage(window, WM_CLOSE, 0, 0);
}

} // namespace platform
