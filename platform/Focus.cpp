#include "platform/Focus.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"
#include "platform/WindowManager.h"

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

// A modal box's run: the box and the windows disabled for it.
struct MODALRUN {
    HWND box = nullptr;
    std::vector<HWND> disabled;
};

struct MODALRUNS {
    std::mutex lock;
    std::vector<MODALRUN> runs; // the newest last
};

MODALRUNS& GetModalRuns() {
    static MODALRUNS modal;
    return modal;
}

// The box that takes the keys of a window disabled for a modal run, the newest
// run first; a box disabled in turn for a later run gives way to that run's box.
// Null for a window no run holds.
HWND FindModalBox(HWND window) {
    MODALRUNS& modal = GetModalRuns();
    std::lock_guard lock(modal.lock);
    HWND box = nullptr;
    for (size_t step = 0; window && step < modal.runs.size(); step++) {
        const auto run =
            std::find_if(modal.runs.rbegin(), modal.runs.rend(), [&](const MODALRUN& r) {
                return std::find(r.disabled.begin(), r.disabled.end(), window) != r.disabled.end();
            });
        if (run == modal.runs.rend()) break;
        box = window = run->box;
    }
    return box;
}

void MarkModalScreen(HWND box, bool modal) {
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> screen;
    {
        std::lock_guard lock(system.GetLock());
        if (const WINDOWREC* record = system.FindWindow(box)) screen = record->screen;
    }
    if (screen) MarkModal(screen->window, modal);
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

void HandOnDisplayFocus(HWND leaving) {
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> next;
    {
        std::lock_guard lock(system.GetLock());
        const WINDOWREC* record = system.FindWindow(leaving);
        if (!record || !record->screen) return;
        if (FindDisplayOwner(system, system.GetFocus()) != leaving) return;
        next = FindFocusScreen(system, record->parent == HWND_MESSAGE ? nullptr : record->parent);
    }
    if (next) FocusScreenWindow(*next);
}

void StartModalRun(HWND box, const std::vector<HWND>& disabled) {
    {
        MODALRUNS& modal = GetModalRuns();
        std::lock_guard lock(modal.lock);
        modal.runs.push_back({box, disabled});
    }
    MarkModalScreen(box, /*modal=*/true);
}

void EndModalRun(HWND box) {
    bool running = false;
    {
        MODALRUNS& modal = GetModalRuns();
        std::lock_guard lock(modal.lock);
        const auto isBox = [box](const MODALRUN& run) { return run.box == box; };
        const auto newest = std::find_if(modal.runs.rbegin(), modal.runs.rend(), isBox);
        if (newest == modal.runs.rend()) return;
        modal.runs.erase(std::next(newest).base());
        running = std::any_of(modal.runs.begin(), modal.runs.end(), isBox);
    }
    if (!running) MarkModalScreen(box, /*modal=*/false);
}

void FollowDisplayFocus(HWND window) {
    // A manager that focuses a window disabled for a modal box, as on a click,
    // would leave the keys with a window that drops them: they go back to the box.
    if (HWND box = FindModalBox(window); box && IsWindow(box)) {
        if (GetDisplayOwner(GetFocus()) == box)
            KeepDisplayFocus();
        else
            MoveFocus(box, /*display=*/false);
        return;
    }
    MoveFocus(window, /*display=*/true);
    if (window) return;
    ClearKeys();
    if (GetCapture()) ReleaseCapture();
}

} // namespace platform
