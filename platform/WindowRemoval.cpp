#include "platform/WindowRemoval.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Focus.h"
#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"
#include "platform/ScreenWindow.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"
#include "platform/WindowManager.h"
#include "platform/WindowPosition.h"

namespace platform {
namespace {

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
DISPLAYREMOVAL TakeOffDisplay(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (!record || !record->screen) return {};
    DISPLAYREMOVAL taken{window, record->parent == HWND_MESSAGE ? nullptr : record->parent,
                         record->visible, record->screen->popup};
    record->screen.reset();
    record->visible = false;
    return taken;
}

// The focus the window holds goes back to its owner, and the display's focus with
// it: the display gave it to no window when it took the window away.
void GiveBackFocus(HWND window, HWND owner) {
    if (HWND focus = GetFocus(); focus && IsWithin(focus, window)) SetFocus(owner);
    KeepDisplayFocus();
}

// The dialogs of the window, made while it had its screen window before, belong
// over its new one.
void LeadOwnedDialogs(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> owner;
    std::vector<std::shared_ptr<SCREENWINDOW>> dialogs;
    {
        std::lock_guard lock(system.GetLock());
        const WINDOWREC* record = system.FindWindow(window);
        if (!record || !record->screen) return;
        owner = record->screen;
        for (HWND other : system.GetScreenWindows())
            if (const WINDOWREC* dialog = system.FindWindow(other);
                dialog && dialog->parent == window && dialog->screen && !dialog->screen->popup &&
                (dialog->style & WS_POPUP))
                dialogs.push_back(dialog->screen);
    }
    for (const std::shared_ptr<SCREENWINDOW>& dialog : dialogs)
        if (dialog->window) MarkDialog(dialog->window, owner->window);
}

// The window comes back on a new screen window, shown as it was; false when the
// display makes none.
bool ShowAgain(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    const auto setShown = [&](bool shown) {
        std::lock_guard lock(system.GetLock());
        if (WINDOWREC* record = system.FindWindow(window)) record->visible = shown;
    };
    setShown(true);
    if (!CreateScreenWindow(window)) {
        setShown(false);
        return false;
    }
    LeadOwnedDialogs(window);
    InvalidateWindow(window);
    KeepDisplayFocus();
    return true;
}

} // namespace

DISPLAYREMOVAL RemoveLeftWindow(unsigned long xwindow) {
    SHOWNSCREEN found = FindWindowOfX(xwindow);
    if (!found.window || !HasLeftDisplay(found.screen->window, found.shown)) return {};
    const DISPLAYREMOVAL taken = TakeOffDisplay(found.window);
    DestroyLeftWindow(found.screen->window);
    found.screen->window = nullptr;
    // The server gave the focus of a window gone to no window, and drops every key
    // typed until the program focuses one: its owner takes it now, not in the
    // removal's turn.
    if (HWND focus = GetFocus(); focus && IsWithin(focus, found.window)) KeepDisplayFocus();
    return taken;
}

bool FollowDisplayRemoval(const DISPLAYREMOVAL& removal) {
    const HWND window = removal.window;
    if (!removal.shown || !IsWindow(window)) return false;
    if (HWND capture = GetCapture(); capture && IsWithin(capture, window)) ReleaseCapture();
    if (removal.popup) {
        GiveBackFocus(window, removal.owner);
        return false;
    }
    if (!removal.owner && ShowAgain(window)) return false;
    // The layer's focus stays in the window, which has no screen window now: the
    // display's goes to the owner's.
    KeepDisplayFocus();
    PostMessage(window, WM_CLOSE, 0, 0);
    return true;
}

void EndDisplayRemoval(const DISPLAYREMOVAL& removal) {
    if (IsWindowVisible(removal.window)) return;
    if (HWND focus = GetFocus(); focus && IsWithin(focus, removal.window)) SetFocus(removal.owner);
}

} // namespace platform
