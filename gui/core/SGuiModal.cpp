/*
 * Runs a window as a modal box: a nested message loop turns until the window's running flag drops,
 * then the disabled windows and the earlier focus are restored. A run is ended from elsewhere by
 * storing a result, clearing the flag and posting an empty message to wake the loop. A quit
 * message taken by a nested loop is posted again, so that the loop outside it ends too.
 */
#include <vector>

#include "core/text/SStringParser.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiCell.h"
#include "platform/Focus.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

constexpr int kPlacementParts = 3;

// Whether the control is still one of the window's, the window still registered.
bool IsLiveControl(SGui* window, const SGuiBase* control) {
    // The control may already be deleted, so its address is only compared and never read through.
    // The window is looked up in the map before its controls are asked for.
    if (!window || !control || !AppState) return false;
    if (!AppState->windowMap.FindWindow(window)) return false;
    SArray<SGuiBase*> all;
    window->GetControls(all);
    for (int i = 0; i < all.GetCount(); i++)
        if (all[i] == control) return true;
    return false;
}

// The control of an id: the window's map, else a walk over its controls.
SGuiBase* FindControlById(SGui& window, uint32_t controlId) {
    SGuiBase* found = nullptr;
    if (window.controlsById.Find(ID(controlId), found) && found) return found;
    SArray<SGuiBase*> all;
    window.GetControls(all);
    for (int i = 0; i < all.GetCount(); i++)
        if (all[i]->id == controlId) return all[i];
    return nullptr;
}

std::vector<HWND> GetHandles(const SArray<SGui*>& windows) {
    std::vector<HWND> handles;
    for (int i = 0; i < windows.GetCount(); i++)
        handles.push_back(windows[i]->handle);
    return handles;
}

} // namespace

int64_t SGui::DoModal(uint32_t focusId, const char* placementKey, const MODALINIT& init,
                      bool disableAll) {
    SStringParser key(placementKey ? placementKey : "");
    // The key needs three parts, as in "a:b:c"; "a:b" gives two, and the placement is then neither
    // loaded nor saved.
    const bool placed = placementKey && *placementKey && key.Split(":") == kPlacementParts;
    SGuiBase* focusBefore = GetFocusControl();
    SGui* focusWindow = focusBefore ? focusBefore->GetWindow() : nullptr;
    SArray<SGui*> disabledWindows;
    // Windows in this list are enabled again after the run, so one that an outer run still needs
    // disabled must not be in it.
    BuildModalDisableList(disabledWindows, this, disableAll);
    modalResult = 0;
    // Set before the starting message, so a handler or init can already call EndModal; the loop
    // then ends without taking a message.
    modalRunning = 1;

    bool quit = false;
    WPARAM quitCode = 0;
    // A non-zero answer skips showing and the loop, but the ended message and the restoring below
    // still run.
    if (OnMessage(kGuiModalStarting, 0, 0, nullptr) == 0) {
        if (placed)
            LoadPlacement(key.GetToken(0).GetText(), key.GetToken(1).GetText(),
                          key.GetToken(2).GetText());
        if (init) init(this, 0, 0);
        // Before it shows, for the window manager to map it modal.
        const HWND box = handle;
        platform::StartModalRun(box, GetHandles(disabledWindows));
        if (!shown) ShowAndRaise();
        OnMessage(kGuiModalShown, 0, 0, nullptr);
        SGuiBase* focus = focusId ? FindControlById(*this, focusId) : nullptr;
        if (focus && focus->GetWindow()) focus->GetWindow()->SetFocusControl(focus, true);
        Invalidate();
        MSG msg;
        while (modalRunning) {
            const int got = platform::GetMessage(msg);
            if (got == 0) {
                quit = true;
                quitCode = msg.wParam;
                break;
            }
            // A failed read ends the run without a quit, and the result stays as it was, 0 unless
            // something set it.
            if (got < 0) break;
            platform::DispatchMessage(msg);
        }
        if (shown) Show(false);
        // Takes the handle saved before the run, so start and end name the same window whatever
        // `handle` holds by now.
        platform::EndModalRun(box);
        if (placed)
            SavePlacement(key.GetToken(0).GetText(), key.GetToken(1).GetText(),
                          key.GetToken(2).GetText());
    }
    modalRunning = 0;
    OnMessage(kGuiModalEnded, WPARAM(modalResult), 0, nullptr);
    if (AppState) {
        std::lock_guard windows(AppState->windowMap.GetLock());
        // A window that went during the run is not touched.
        for (int i = 0; i < disabledWindows.GetCount(); i++)
            if (AppState->windowMap.FindWindow(disabledWindows[i]))
                disabledWindows[i]->SetDisabled(false);
    }
    if (IsLiveControl(focusWindow, focusBefore)) focusWindow->SetFocusControl(focusBefore, true);
    // The program's own loop still has to see the quit.
    if (quit) platform::PostQuitMessage(int(quitCode));
    return modalResult;
}

bool SGui::EndModal(int64_t result) {
    if (!modalRunning) return false;
    // An answer of -1 refuses: the run goes on and the given result is dropped.
    if (OnMessage(kGuiModalEndRequest, WPARAM(result), 0, nullptr) == -1) return false;
    modalResult = result;
    modalRunning = 0;
    // The loop tests the flag only between messages; without this one it could stay blocked in
    // GetMessage.
    platform::PostMessage(handle, WM_NULL, 0, 0);
    return true;
}

// Climbs the parent chain from each running box, so a box owned by another box of this window is
// found too. True means runs were told to end, not that they have: each DoModal returns only when
// control is back in its loop.
bool SGui::EndOwnedModalRuns() {
    if (!AppState || !handle) return false;
    std::vector<SGui*> running;
    AppState->windowMap.ForEach([&](HWND, SGui* window) {
        if (!window->modalRunning) return;
        for (HWND owner = platform::GetParent(window->handle); owner;
             owner = platform::GetParent(owner))
            if (owner == handle) {
                running.push_back(window);
                return;
            }
    });
    // Ended whatever the box would answer: its owner is going.
    for (SGui* box : running) {
        box->modalResult = kModalAbandoned;
        box->modalRunning = 0;
        platform::PostMessage(box->handle, WM_NULL, 0, 0);
    }
    return !running.empty();
}

// The WM_USER message is dispatched first, then its wParam is returned. A quit or a failed read
// gives 0, the same as a wParam of 0.
int64_t PumpMessagesUntilUser() {
    MSG msg;
    for (;;) {
        const int got = platform::GetMessage(msg);
        if (got == 0) {
            platform::PostQuitMessage(int(msg.wParam));
            return 0;
        }
        if (got < 0) return 0;
        platform::DispatchMessage(msg);
        if (msg.message == WM_USER) return int64_t(msg.wParam);
    }
}
