/*
 * Builds, registers, sizes, shows and tears down framework windows, and handles their focus,
 * repaint requests and modal disabling. Create makes the platform window and drawing context,
 * enters the object in the shared window map and then asks OnMessage whether it may stay; from
 * then on the class procedure finds the object by its handle and passes messages to WindowProc.
 * The keyboard focus is one pointer shared by the process in AppState->gui, while hover, cursor
 * and repaint state belong to each window. The layout owns the controls through its cell tree, and
 * the look-up tables hold plain pointers that must be emptied along with it.
 */
#include "gui/core/SGui.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/desktop/FileDialogs.h"
#include "core/threads/SThreadMap.h"
#include "graphics/SGpuApp.h"
#include "gui/core/DpiScale.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiPage.h"
#include "gui/core/SWndApp.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenWindow.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// Tries of GetFreeControlId before it gives up.
constexpr int kMaxIdCollisions = 0xFFFF;

// The left and top edges count as inside, the right and bottom ones do not: with x 10 and width 5,
// the columns 10 to 14 match.
bool Contains(const WINDOWRECT& rect, int x, int y) {
    return x >= rect.x && y >= rect.y && x - rect.x < rect.width && y - rect.y < rect.height;
}

} // namespace

bool SGui::RegisterWindowClass() {
    return platform::RegisterWindowClass(kClassName, SGuiWndProc);
}

void SGui::UnregisterWindowClass() {
    platform::UnregisterWindowClass(kClassName);
}

// The object comes from the window map, not from the handle itself, so a window gets its own
// handling only between Register and Unregister. Without the application record there is no map to
// ask, and the answer is 0.
LRESULT SGui::SGuiWndProc(HWND window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (!AppState) return 0;
    SGui* gui = FindGuiWindow(window);
    // Messages of the window's creation come before it is registered.
    if (!gui) return platform::DefWindowProc(window, message, wParam, lParam);
    return gui->WindowProc(message, wParam, lParam);
}

SGui::SGui() {
    ClearControls();
}

// A derived class's part is already gone here, so virtual calls made while hiding and destroying
// reach SGui's own versions, not the overrides. The clearing and unregistering after that also
// serve an object whose window was never made.
SGui::~SGui() {
    Show(false);
    // The window's WM_DESTROY clears it and takes it out of the maps.
    if (handle) platform::DestroyWindow(handle);
    ClearControls();
    Unregister();
}

void SGui::SetModified(bool on) {
    modified = on;
}

// Zero is the consenting answer: Create keeps the window on it, and SetFocusControl's calls to a
// control's handler follow the same pattern, passing the event on to the owner.
int64_t SGui::OnMessage(uint32_t, WPARAM, LPARAM, XPARAM*) {
    return 0;
}

int64_t SGui::OnNotify(SGuiBase*, uint32_t, WPARAM, LPARAM, XPARAM*) {
    return 0;
}

std::unique_ptr<SGuiBase> SGui::CreateControl(uint32_t, uint32_t, SJsonObj*) {
    return nullptr;
}

SGuiPage* SGui::GetPage(SGuiCell*, int) {
    return nullptr;
}

// Everything set on the object before this call, such as size limits, colours or caption, is reset
// by ClearControls, so callers set those afterwards or while handling kGuiCreated. That event
// comes last, when the handle, drawing context and map entry are all in place.
bool SGui::Create(uint64_t styleWord, HWND parentWindow, LPARAM parameter, bool offscreenWindow) {
    if (handle) return false;
    // The guard is optional because there may be no GpuApp to lock; when taken, it is held until
    // Create returns, through the creation event as well.
    std::optional<CRITICAL_LOCK::Guard> creating;
    if (GpuApp) creating.emplace(GpuApp->layoutLock);
    ClearControls();
    offscreen = offscreenWindow;
    borderWidth = ScaleByDpi(kBorderWidth);
    captionHeight = ScaleByDpi(kCaptionHeight);
    style = styleWord;

    const bool child = (style & kStyleChild) != 0;
    uint32_t exStyle = 0;
    if (!child && (style & kStyleToolWindow)) {
        exStyle |= platform::WS_EX_TOOLWINDOW;
        // An owned tool window is a popup of its owner: a menu, a drop-down list, a
        // completion list or a property's editor.
        if (parentWindow) exStyle |= platform::WS_EX_NOACTIVATE;
    }
    if (!child && (style & kStyleTopmost)) exStyle |= platform::WS_EX_TOPMOST;
    // The thick frame needs both the border and the resizable bit, and a child window never gets
    // it.
    const bool sizable = !child && (style & kStyleBorder) && (style & kStyleResizable);
    HWND made = platform::CreateWindow(kClassName, "",
                                       child ? WS_CHILD : WS_POPUP | (sizable ? WS_THICKFRAME : 0),
                                       parentWindow, exStyle);
    if (!made) return false;
    // An offscreen window draws into its own picture and needs no screen window.
    if (!offscreen && !platform::CreateScreenWindow(made)) {
        platform::DestroyWindow(made);
        return false;
    }
    // The handle is stored only once every platform window needed exists, so the failure returns
    // above leave the object without one and Create can be tried again.
    handle = made;

    if (offscreen)
        gpu.InitOffscreen(2, 2);
    else
        gpu.InitWindow(this, handle);
    // Register files the handle under this thread's record, so the thread must be known first.
    threadId = platform::GetWindowThreadId(handle);
    Register();
    captionFont = AppState ? AppState->fonts[kFontNormal].get() : nullptr;
    // An empty client area still has its frame: with border 4 and caption 22, the outer size
    // becomes 8 by 30.
    SetClientSize(0, 0);
    trayIcon = {handle, TRAYICON::kIconId, TRAYICON::kCallbackMessage};
    closed = false;

    // Any answer but zero refuses the window, which is then hidden and destroyed although it was
    // fully set up.
    if (OnMessage(kGuiCreated, 0, parameter, nullptr) == 0) return true;
    Show(false);
    platform::DestroyWindow(handle);
    return false;
}

// Returns the object to its state before Create. It forgets the handle without destroying the
// window, so a live window must be destroyed by the caller.
void SGui::ClearControls() {
    SArray<SGuiBase*> all;
    GetControls(all);
    // Each control is cleared while its cell and window still exist; ClearLayout then deletes
    // them.
    for (int i = 0; i < all.GetCount(); i++)
        all[i]->Clear();
    ClearLayout(false);
    // No notification-area icon was ever shown.
    trayIcon = {};
    gpu.Reset();
    threadId = 0;
    handle = nullptr;
    frameColor = kFrameColor;
    captionColor = kCaptionColor;
    captionTextColor = kCaptionTextColor;
    captionButtonColor = kCaptionButtonColor;
    cellColor = kCellColor;
    backgroundColor = kBackgroundColor;
    focusMarkColor = kFocusMarkColor;
    borderWidth = ScaleByDpi(kBorderWidth);
    captionHeight = ScaleByDpi(kCaptionHeight);
    closed = true;
    style = 0;
    restored = closable = enabled = true;
    disabled = shown = false;
    caption = "";
    tip = "";
    cursor = nullptr;
    cursorVisible = true;
    modalRunning = 0;
    captionFont = nullptr;
    minWidth = minHeight = maxWidth = maxHeight = 0;
    repaintPending = modified = false;
    hoverControl = nullptr;
    std::fill(std::begin(downControls), std::end(downControls), nullptr);
    captionButtonPressed = false;
    designWidth = designHeight = 0;
    selectedCell = nullptr;
}

// Takes ownership. The returned pointer stays valid as the list grows, since only the owning
// pointers move, and ends with the next ClearLayout.
SGuiBase* SGui::AddControl(std::unique_ptr<SGuiBase> made) {
    if (!made) return nullptr;
    controls.push_back(std::move(made));
    return controls.back().get();
}

// With resetFocus, the caret timer and the focus go before the controls are deleted, and the
// emptied tree is laid out again. ClearControls passes false, as it resets the whole window.
void SGui::ClearLayout(bool resetFocus) {
    selectedCell = nullptr;
    if (resetFocus) {
        if (blinkControl) {
            blinkControl = nullptr;
            platform::KillTimer(handle, SGuiBase::kCaretTimer);
        }
        // Without notification, since the handlers would run on controls about to be deleted.
        SetFocusControl(nullptr, /*notify=*/false);
    }
    controls.clear();
    rootCell.Clear(/*deleteControl=*/true);
    // A control that made the root cell its own (the designer) goes with the layout.
    rootCell.ownerControl.reset();
    leafCells.RemoveAll();
    containerCells.RemoveAll();
    pagesCells.RemoveAll();
    pages.RemoveAll();
    cellsById.Clear();
    controlsBySerial.Clear();
    controlsById.Clear();
    controlsByName.Clear();
    if (resetFocus) LayoutCells(nullptr, /*recompute=*/true);
}

void SGui::Register() {
    if (!AppState || !handle) return;
    // Held over both the map and the thread record, so that a reader under the same lock sees the
    // window in both or in neither.
    std::lock_guard windows(AppState->windowMap.GetLock());
    AppState->windowMap.Add(handle, this);
    AppState->threads.Update(threadId,
                             [this](STHREADREC& record) { record.guiWindows.insert(handle); });
}

void SGui::Unregister() {
    if (!AppState) return;
    std::lock_guard windows(AppState->windowMap.GetLock());
    // By the object: the handle may be gone already.
    HWND registered = AppState->windowMap.FindWindow(this);
    if (!registered) return;
    AppState->windowMap.Remove(registered, this);
    // Every thread record is searched because threadId may already be 0: the destructor runs
    // ClearControls first.
    AppState->threads.UpdateAll(
        [registered](STHREADREC& record) { record.guiWindows.erase(registered); });
}

int SGui::GetFrameWidth() const {
    return (style & kStyleBorder) && !platform::IsZoomed(handle) ? borderWidth : 0;
}

// Stores the origin that the coordinate conversions use, so it must be called again when the
// style, the maximized state or the frame sizes change. With border 4 and caption 22 the origin is
// (4, 26); maximized it is (0, 22), as the caption stays.
void SGui::UpdateContentOrigin() {
    const int frame = GetFrameWidth();
    const bool captioned = (style & kStyleBorder) && (style & kStyleCaption);
    contentOrigin = {frame, frame + (captioned ? captionHeight : 0)};
}

// The limits apply to the client area, and the frame is added after. With border 4 and caption 22,
// a client of 300 by 200 gives an outer size of 308 by 230; GetClientSize takes the same amounts
// off again.
void SGui::SetClientSize(int width, int height) {
    const int frame = GetFrameWidth();
    const bool captioned = (style & kStyleBorder) && (style & kStyleCaption);
    const int top = frame + (captioned ? captionHeight : 0);
    width = std::clamp(width, 0, SGuiCell::kMaxSize);
    height = std::clamp(height, 0, SGuiCell::kMaxSize);
    platform::SetWindowPos(handle, 0, 0, width + 2 * frame, height + frame + top,
                           platform::SWP_NOMOVE | platform::SWP_NOZORDER |
                               platform::SWP_NOACTIVATE);
}

VEC2 SGui::GetClientSize() const {
    WINDOWRECT rect;
    if (!platform::GetWindowRect(handle, rect)) return {};
    const int frame = GetFrameWidth();
    const bool captioned = (style & kStyleBorder) && (style & kStyleCaption);
    const int top = frame + (captioned ? captionHeight : 0);
    // A window smaller than its own frame answers 0, not a negative size.
    return {std::max(rect.width - 2 * frame, 0), std::max(rect.height - frame - top, 0)};
}

void SGui::ClientToScreen(VEC2& point) const {
    int x = point.x + contentOrigin.x, y = point.y + contentOrigin.y;
    if (platform::ClientToScreen(handle, x, y)) point = {x, y};
}

void SGui::ScreenToClient(VEC2& point) const {
    int x = point.x, y = point.y;
    if (platform::ScreenToClient(handle, x, y)) point = {x - contentOrigin.x, y - contentOrigin.y};
}

REC2 SGui::GetMonitorWorkArea() const {
    WINDOWRECT area;
    if (!platform::GetWorkArea(handle, area)) return {};
    return {area.x, area.y, std::max(area.width, 0), std::max(area.height, 0)};
}

GUID SGui::GetVirtualDesktopId() const {
    return {};
}

// Without a reference the parent is used, and without a framework parent or a readable rectangle,
// the work area.
void SGui::CenterOnParent(SGui* reference) {
    if (!reference) reference = FindGuiWindow(platform::GetParent(handle));
    WINDOWRECT area, own;
    if (!reference || !platform::GetWindowRect(reference->handle, area)) {
        REC2 work = GetMonitorWorkArea();
        area = {work.x, work.y, work.w, work.h};
    }
    if (!platform::GetWindowRect(handle, own)) return;
    // An owner at 100 with width 800 and a box of width 300 give 100 + 400 - 150 = 350.
    int x = area.x + area.width / 2 - (own.width >> 1);
    int y = area.y + area.height / 2 - (own.height >> 1);
    // At a large desktop scale a box may outgrow its owner: it is kept on the work area,
    // its caption first, so that it can be moved and closed.
    const REC2 work = GetMonitorWorkArea();
    if (work.w > 0 && work.h > 0) {
        // The outer max wins when the window is too large: a width of 1200 on a work area from 0
        // to 1000 first gives -200, then 0.
        x = std::max(std::min(x, work.x + work.w - own.width), work.x);
        y = std::max(std::min(y, work.y + work.h - own.height), work.y);
    }
    platform::SetWindowPos(handle, x, y, 0, 0,
                           platform::SWP_NOSIZE | platform::SWP_NOZORDER |
                               platform::SWP_NOACTIVATE);
}

void SGui::SetRoundRegion(int cornerSize) {
    roundRegion = std::max(cornerSize, 0);
}

void SGui::RestoreScreenWindow() {
    if (offscreen || !handle || platform::HasScreenWindow(handle)) return;
    // Otherwise Show(true) would find the window already shown and return without showing the new
    // screen window.
    shown = false;
    platform::CreateScreenWindow(handle);
}

void SGui::Show(bool show) {
    if (show) RestoreScreenWindow();
    if (shown == show) return;
    shown = show;
    if (!show)
        platform::ShowWindow(handle, platform::SW_HIDE);
    else
        platform::ShowWindow(handle, platform::IsZoomed(handle) ? platform::SW_MAXIMIZE
                                                                : platform::SW_SHOWNOACTIVATE);
}

void SGui::SetCaption(const char* text) {
    caption = text;
    platform::SetWindowText(handle, caption.GetUtf8().GetText());
}

uint32_t SGui::GetFreeControlId() const {
    SArray<SGuiBase*> all;
    GetControls(all);
    std::set<uint32_t> used;
    for (int i = 0; i < all.GetCount(); i++)
        used.insert(all[i]->id);
    // Counts up past the taken identifiers: with 32, 33 and 35 in use, starting at 32, the answer
    // is 34.
    uint32_t candidate = *GetReservedId(kReservedFirstFree);
    for (int collisions = 0; used.contains(candidate); candidate++)
        if (++collisions > kMaxIdCollisions) return *GetReservedId(kReservedNone);
    return candidate;
}

void SGui::GetControls(SArray<SGuiBase*>& out) const {
    rootCell.GetControls(out);
}

// Takes content coordinates. Right and bottom edges are excluded, so a point on the line between
// two adjacent cells belongs to one of them; cells without a control are passed over.
SGuiBase* SGui::GetControlAt(int x, int y) const {
    for (int i = 0; i < leafCells.GetCount(); i++) {
        const SGuiCell* cell = leafCells[i];
        const REC2& rect = cell->rect;
        if (cell->control && x >= rect.x && x < rect.x + rect.w && y >= rect.y &&
            y < rect.y + rect.h)
            return cell->control.get();
    }
    return nullptr;
}

// Swaps the shared pointer under the lock, then tells the old control and the new one after
// releasing it, so their handlers run without this guard held. Setting the control that already
// has the focus does nothing.
void SGui::SetFocusControl(SGuiBase* control, bool notify) {
    if (!AppState) return;
    SGuiBase* previous = nullptr;
    {
        GUISTATE& shared = AppState->gui;
        CRITICAL_LOCK::Guard guard(shared.lock);
        previous = shared.focusControl;
        if (control == previous) return;
        // A control outside a cell, not yet created or no longer live is refused, and the focus
        // stays where it was.
        if (control && (!control->cell || !control->created || !control->live)) return;
        shared.focusControl = control;
        // Keys leaving for another window come back here when this one gets the focus.
        if (SGui* left = previous ? previous->GetWindow() : nullptr;
            control && left && left != control->GetWindow())
            left->focusBack = previous;
    }
    if (!notify) return;
    if (previous) {
        // Tells the losing control which window and control take the focus; both are null when it
        // is merely dropped.
        XPARAM x;
        x.item[0] = control ? control->GetWindow() : nullptr;
        x.item[1] = control;
        // The window is asked for again after the handler, which may have taken the control out of
        // it.
        if (previous->OnMessage(kCtrlFocus, 0, 0, &x) == 0 && previous->GetWindow())
            previous->NotifyOwner(kNotifyFocusLost, 0, 0, &x);
    }
    if (!control) {
        platform::SetFocus(nullptr);
        return;
    }
    platform::SetFocus(handle);
    // The owner gets kNotifyFocusLost for a gain too: the first argument tells them apart, 1 for
    // gained and 0 for lost.
    if (control->OnMessage(kCtrlFocus, 1, 0, nullptr) == 0)
        control->NotifyOwner(kNotifyFocusLost, 1, 0, nullptr);
}

void SGui::OpenFileDialog(SStringArray& paths, const char* title, const SStringArray* filters,
                          uint32_t options) const {
    paths = ::OpenFileDialog(handle, title, filters, options);
}

// The flag keeps a burst of calls down to one queued message. A hidden window posts nothing.
void SGui::Invalidate() {
    CRITICAL_LOCK::Guard guard(lock);
    if (repaintPending || !handle || !shown) return;
    repaintPending = true;
    platform::PostMessage(handle, WM_DEFERRED_PAINT, 0, 0);
}

void SGui::Redraw(bool /*force*/) {
    // Forced or not, only the window's thread paints; elsewhere the repaint waits
    // for it.
    CRITICAL_LOCK::Guard guard(lock);
    PaintOrPost();
}

// The caller holds the lock. A direct paint also clears the flag, so the next Invalidate posts
// again.
void SGui::PaintOrPost() {
    if (!handle || !shown) return;
    if (threadId == GetCurrentThreadId()) {
        Paint();
        repaintPending = false;
    } else if (!repaintPending) {
        repaintPending = true;
        platform::PostMessage(handle, WM_DEFERRED_PAINT, 0, 0);
    }
}

void SGui::SetCursor(platform::HCURSOR cursorHandle) {
    if (cursorHandle == cursor) return;
    cursor = cursorHandle;
    int x = 0, y = 0;
    platform::GetCursorPos(x, y);
    if (!cursor) {
        // Moving the pointer where it is makes the window under it choose again.
        platform::SetCursorPos(x, y);
        return;
    }
    WINDOWRECT rect;
    // Applied at once only while the pointer is over this window, so the cursor shown over another
    // one is left alone.
    if (platform::GetWindowRect(handle, rect) && Contains(rect, x, y)) platform::SetCursor(cursor);
}

// Acts only on a change, and drops capture, hover and focus when enabling as well as when
// disabling.
void SGui::SetDisabled(bool disable) {
    if (disabled == disable) return;
    SWndApp* application = AppState ? AppState->applicationWindow.get() : nullptr;
    if (application && application->captureWindow &&
        platform::GetCapture() == application->GetHandle())
        platform::ReleaseCapture();
    if (SGuiBase* hovered = hoverControl) {
        // Cleared before the message, so the handler already finds no hovered control.
        hoverControl = nullptr;
        hovered->OnMessage(kCtrlMouseLeave, 0, 0, nullptr);
    }
    SetFocusControl(nullptr, /*notify=*/true);
    disabled = disable;
    enabled = !disable;
    Invalidate();
}

void SGui::SetTip(const char* hint) {
    tip = hint;
    tip.ReplaceChar('\t', '=');
}

SGuiBase* GetFocusControl() {
    if (!AppState) return nullptr;
    CRITICAL_LOCK::Guard guard(AppState->gui.lock);
    return AppState->gui.focusControl;
}

SGui* FindGuiWindow(HWND window) {
    return AppState && window ? AppState->windowMap.Find(window) : nullptr;
}

// Whatever the list already holds is disabled too, hence the need for an empty one.
void BuildModalDisableList(SArray<SGui*>& list, SGui* window, bool all) {
    if (!AppState) return;
    std::lock_guard windows(AppState->windowMap.GetLock());
    // Windows already disabled are left out, so nested runs do not claim each other's: if box B
    // disabled A and box C then runs over B, C's list holds B but not A, and A stays disabled
    // until B's run gives it back.
    auto isCandidate = [window](const SGui* gui) {
        return gui && gui != window && gui->handle && gui->enabled && gui->shown &&
               !(gui->style & SGui::kStyleChild);
    };
    if (all) {
        AppState->windowMap.ForEach([&](HWND, SGui* gui) {
            if (isCandidate(gui)) list.Add(gui);
        });
    } else if (window) {
        // The walk ends at the first parent that is no framework window. An ancestor that is
        // hidden or disabled is skipped, but those above it are still reached.
        HWND parent = platform::GetParent(window->handle);
        for (SGui* ancestor = FindGuiWindow(parent); ancestor;
             ancestor = FindGuiWindow(platform::GetParent(ancestor->handle)))
            if (isCandidate(ancestor)) list.Add(ancestor);
    }
    // Disabling waits until the list is complete, because SetDisabled runs control handlers, which
    // should not run in the middle of the map's iteration.
    for (int i = 0; i < list.GetCount(); i++)
        list[i]->SetDisabled(true);
}
