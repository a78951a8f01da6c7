/*
 * Keeps each window's rectangle, visibility and minimized or maximized state in its record, and
 * brings the screen window and the program's window procedure into line with it. Changes come in
 * two ways: the program's calls change the record and then the display, while the FollowDisplay
 * functions take up what the display did already. Both meet in ApplyRect, Maximize, Minimize and
 * Restore, where a flag says whether the display still has to be told. Records are read and
 * written under the system's lock, which these functions release before they send messages or
 * touch screen windows; a handler may therefore change or destroy the window between two steps,
 * and each step looks the record up again.
 */
#include "platform/WindowPosition.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Focus.h"
#include "platform/MessageLoop.h"
#include "platform/MessageSystem.h"
#include "platform/Window.h"
#include "platform/WindowLayer.h"

namespace platform {
namespace {

// Keeps a stored side within 0 to kMaxWindowSide: -5 becomes 0 and 40000 becomes 32767.
int ClampSide(int side) {
    return std::clamp(side, 0, kMaxWindowSide);
}

// Minimized is tested first, so it wins if both flags are set.
WPARAM GetSizeType(const WINDOWREC& record) {
    if (record.minimized) return SIZE_MINIMIZED;
    return record.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// The window's rectangle on the screen; expects the lock held.
WINDOWRECT GetScreenRect(MessageSystem& system, HWND window, const WINDOWREC& record) {
    // Only the position is replaced by the screen origin; a child's record holds it relative to
    // its parent, while width and height are the same in both systems.
    WINDOWRECT rect = record.rect;
    system.GetScreenOrigin(window, rect.x, rect.y);
    return rect;
}

// Puts the screen windows of the window and every window below it where their
// records say.
void PlaceScreenWindows(HWND window) {
    // Works in two passes: the places are gathered under the lock, then applied without it. The
    // shared pointers keep the screen windows alive in between, even if a window is destroyed
    // meanwhile.
    MessageSystem& system = MessageSystem::Get();
    std::vector<std::pair<std::shared_ptr<SCREENWINDOW>, WINDOWRECT>> places;
    {
        std::lock_guard lock(system.GetLock());
        std::vector<HWND> pending{window};
        // The list grows while it is walked, hence the index rather than iterators, which
        // push_back could invalidate. Parents come before their children, so outer windows are
        // placed first.
        for (size_t i = 0; i < pending.size(); i++) {
            WINDOWREC* record = system.FindWindow(pending[i]);
            if (!record) continue;
            // A window without a screen window is not placed itself, but its children are still
            // visited, as they may have one.
            if (record->screen)
                places.emplace_back(record->screen, GetScreenRect(system, pending[i], *record));
            for (HWND child : system.FindChildren(pending[i]))
                pending.push_back(child);
        }
    }
    for (auto& [screen, rect] : places)
        PlaceScreenWindow(*screen, rect);
}

// Gives the window a new rectangle and tells it: WM_MOVE when it moved, WM_SIZE
// when it was sized or forceSize is set. place puts its screen window there too.
void ApplyRect(HWND window, const WINDOWRECT& rect, bool forceSize, bool place) {
    // The order matters: the record changes first, then the screen windows, then the messages, so
    // a handler that asks for the rectangle gets the new one. If nothing changed and forceSize is
    // not set, no message is sent.
    MessageSystem& system = MessageSystem::Get();
    bool moved = false, sized = false;
    WPARAM sizeType = SIZE_RESTORED;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        if (!record) return;
        WINDOWRECT old = record->rect;
        record->rect = {rect.x, rect.y, ClampSide(rect.width), ClampSide(rect.height)};
        // Compared after clamping, so asking 40000 for a window already 32767 wide counts as no
        // change and sends no WM_SIZE.
        moved = old.x != record->rect.x || old.y != record->rect.y;
        sized = old.width != record->rect.width || old.height != record->rect.height;
        if (sized) record->invalid = true;
        sizeType = GetSizeType(*record);
    }
    if (place && (moved || sized)) PlaceScreenWindows(window);
    if (moved) SendMessage(window, WM_MOVE, 0, MakePointParam(rect.x, rect.y));
    if (sized || forceSize) {
        // The size is read again instead of taken from rect: it was clamped when stored, and a
        // WM_MOVE handler may have resized the window since.
        int width = 0, height = 0;
        GetClientSize(window, width, height);
        SendMessage(window, WM_SIZE, sizeType, MakePointParam(width, height));
    }
}

// The window's answer to WM_GETMINMAXINFO, asked with the layer's defaults: the
// area's size maximized and no limits on sizing.
MINMAXINFO AskMinMaxInfo(HWND window, const WINDOWRECT& area) {
    // The window's procedure writes its answer straight into this local structure through the
    // pointer in the message, so the values are final once SendMessage returns. Whatever the
    // handler leaves alone keeps its default.
    MINMAXINFO info;
    info.maxWidth = area.width;
    info.maxHeight = area.height;
    info.maxTrackWidth = info.maxTrackHeight = kMaxWindowSide;
    SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

// The rectangle a maximized window fills: the work area or its parent's client
// area, its own when nothing tells, as a top-level window's answer shapes it.
WINDOWRECT GetMaximizedRect(HWND window) {
    // Needs the lock free, as it may send WM_GETMINMAXINFO. When the window is gone it answers an
    // empty rectangle, which does no harm because ApplyRect then finds no record either.
    MessageSystem& system = MessageSystem::Get();
    WINDOWRECT own, screenRect;
    HWND parent = nullptr;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        if (!record) return {};
        own = record->rect;
        screenRect = GetScreenRect(system, window, *record);
        parent = GetPlacingParent(*record);
    }
    WINDOWRECT area = own;
    // A child's rectangle is in its parent's client coordinates, so filling the parent means
    // starting at 0,0 with the parent's client size. A child is not asked for its own limits.
    if (parent) {
        area.x = area.y = 0;
        GetClientSize(parent, area.width, area.height);
        return area;
    }
    // The screen rectangle picks the display whose work area is used.
    if (!GetDisplayWorkArea(screenRect, area)) area = own;
    MINMAXINFO info = AskMinMaxInfo(window, area);
    // The answer's position is an offset within the area, not a screen point: with an area
    // starting at 0,30 and an answer of 5,5 the window goes to 5,35.
    return {area.x + info.maxX, area.y + info.maxY, info.maxWidth, info.maxHeight};
}

// The window's state changes; follow is set when the display made the change.
void Maximize(HWND window, bool follow) {
    // The state is stored before the window is asked for its maximized size, so a handler that
    // calls IsZoomed meanwhile already gets true.
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> screen;
    bool wasMinimized = false;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        // Leaving early for a window already maximized also protects restoredRect, which a second
        // pass would overwrite with the maximized rectangle.
        if (!record || record->maximized) return;
        // A minimized window had its normal rectangle saved when it was minimized, or earlier when
        // it was maximized, so it is not saved again.
        if (!record->minimized) record->restoredRect = record->rect;
        wasMinimized = record->minimized;
        record->maximized = true;
        record->minimized = false;
        // The window draws its frame by its state: it is drawn again, though a
        // window that filled the area already keeps its size.
        record->invalid = true;
        screen = record->screen;
    }
    // The screen window has to come back from its minimized state before it is given the new
    // rectangle.
    if (screen && wasMinimized && !follow) RestoreScreenWindow(*screen);
    ApplyRect(window, GetMaximizedRect(window), /*forceSize=*/true, /*place=*/!follow);
}

// Leaves record->rect as it is, so the window can come back to the same place and size. Nothing is
// placed; the window hears of the change only by WM_SIZE with a size of zero.
void Minimize(HWND window, bool follow) {
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> screen;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        if (!record || record->minimized) return;
        // When the window is maximized, restoredRect already holds the normal rectangle and must
        // not be replaced by the maximized one.
        if (!record->maximized) record->restoredRect = record->rect;
        record->maximizedBeforeMinimized = record->maximized;
        // The two flags are kept from being set together: IsZoomed answers false while the window
        // is minimized, and maximizedBeforeMinimized remembers the state to return to.
        record->maximized = false;
        record->minimized = true;
        screen = record->screen;
    }
    if (screen && !follow) MinimizeScreenWindow(*screen);
    SendMessage(window, WM_SIZE, SIZE_MINIMIZED, 0);
}

// Goes back one state at a time. A 400x300 window maximized to 1920x1040 and then minimized
// returns to 1920x1040 at the first call, still maximized, and to 400x300 at the second.
void Restore(HWND window, bool follow) {
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> screen;
    WINDOWRECT rect;
    bool wasMinimized = false;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        if (!record || (!record->minimized && !record->maximized)) return;
        wasMinimized = record->minimized;
        record->minimized = false;
        if (wasMinimized) {
            // A window minimized from maximized goes back to maximized.
            record->maximized = record->maximizedBeforeMinimized;
            // Minimizing did not touch the rectangle, so ApplyRect usually sees no change here;
            // forceSize makes sure the window still gets WM_SIZE, which tells it that it is no
            // longer minimized.
            rect = record->rect;
        } else {
            record->maximized = false;
            record->invalid = true;
            rect = record->restoredRect;
        }
        screen = record->screen;
    }
    if (screen && wasMinimized && !follow) RestoreScreenWindow(*screen);
    // Unlike in Maximize, placing is asked for even when the display made the change, so a window
    // leaving the maximized state is put at the rectangle kept here.
    ApplyRect(window, rect, /*forceSize=*/true, /*place=*/true);
}

// Shows or hides the window; answers whether it was visible.
bool SetVisible(HWND window, bool show) {
    MessageSystem& system = MessageSystem::Get();
    std::shared_ptr<SCREENWINDOW> screen;
    bool wasVisible = false;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        if (!record) return false;
        wasVisible = record->visible;
        // Nothing is done when the state is the same already: showing a visible window neither
        // invalidates it nor calls the display.
        if (wasVisible == show) return wasVisible;
        record->visible = show;
        if (show) record->invalid = true;
        screen = record->screen;
        // The queue notified is that of the window's thread, because visibility decides whether
        // the window is to be painted.
        if (THREADQUEUE* queue = system.FindQueue(record->threadId)) queue->Notify();
    }
    // Has to come before the screen window is hidden, while it can still hold the display's focus.
    if (screen && !show) HandOnDisplayFocus(window);
    if (screen) ShowScreenWindow(*screen, show);
    // The display may focus a window as it shows it; the keys stay where they were.
    if (screen && show) KeepDisplayFocus();
    // The layer's own focus is separate from the display's and is dropped here, so that keys are
    // not left with a hidden window.
    if (!show && GetFocus() == window) SetFocus(nullptr);
    return wasVisible;
}

bool IsOwnWindow(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    return system.FindOwnWindow(window) != nullptr;
}

// Reads one flag of the window's record; false without a window.
template <class Read> bool ReadRecord(HWND window, Read read) {
    // The callback runs with the lock held, so it should only read the record and must not send
    // messages.
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    return record && read(*record);
}

} // namespace

bool GetWindowRect(HWND window, WINDOWRECT& rect) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (!record) return false;
    rect = GetScreenRect(system, window, *record);
    return true;
}

// Starts from the stored rectangle and replaces just the parts the flags allow, so SWP_NOMOVE or
// SWP_NOSIZE keeps the current values whatever the arguments are. Position and size are applied
// before a window is shown, so it appears in its new place.
bool SetWindowPos(HWND window, int x, int y, int width, int height, std::uint32_t flags) {
    MessageSystem& system = MessageSystem::Get();
    WINDOWRECT rect;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindOwnWindow(window);
        if (!record) return false;
        rect = record->rect;
    }
    if (!(flags & SWP_NOMOVE)) rect.x = x, rect.y = y;
    if (!(flags & SWP_NOSIZE)) rect.width = width, rect.height = height;
    ApplyRect(window, rect, /*forceSize=*/false, /*place=*/true);
    if (flags & SWP_SHOWWINDOW) SetVisible(window, true);
    // Tested after SWP_SHOWWINDOW, so with both flags set the window ends hidden.
    if (flags & SWP_HIDEWINDOW) SetVisible(window, false);
    return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height) {
    return SetWindowPos(window, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Changes the state first, then the visibility, then the focus, so a hidden window first appears
// in its final state. Each command but SW_HIDE makes the window visible, the minimizing ones
// included.
bool ShowWindow(HWND window, int command) {
    if (!IsOwnWindow(window)) return false;
    if (command == SW_HIDE) return SetVisible(window, false);
    switch (command) {
    case SW_MAXIMIZE:
        Maximize(window, /*follow=*/false);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        Minimize(window, /*follow=*/false);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        Restore(window, /*follow=*/false);
        break;
    // SW_SHOW, SW_SHOWNA and SW_SHOWNOACTIVATE come here: they leave a minimized or maximized
    // window in that state.
    default:
        break;
    }
    bool wasVisible = SetVisible(window, true);
    bool activate = command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_MAXIMIZE ||
                    command == SW_RESTORE;
    if (activate) SetFocus(window);
    return wasVisible;
}

bool IsWindowVisible(HWND window) {
    return ReadRecord(window, [](const WINDOWREC& record) { return record.visible; });
}

bool IsZoomed(HWND window) {
    return ReadRecord(window, [](const WINDOWREC& record) { return record.maximized; });
}

bool IsIconic(HWND window) {
    return ReadRecord(window, [](const WINDOWREC& record) { return record.minimized; });
}

bool GetClientSize(HWND window, int& width, int& height) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (!record) return false;
    width = record->rect.width;
    height = record->rect.height;
    return true;
}

// Adds the window's screen origin to the point: with the window at 200,150 the client point 10,20
// becomes 210,170. ScreenToClient subtracts the same origin.
bool ClientToScreen(HWND window, int& x, int& y) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    if (!system.FindWindow(window)) return false;
    int left = 0, top = 0;
    system.GetScreenOrigin(window, left, top);
    x += left;
    y += top;
    return true;
}

bool ScreenToClient(HWND window, int& x, int& y) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    if (!system.FindWindow(window)) return false;
    int left = 0, top = 0;
    system.GetScreenOrigin(window, left, top);
    x -= left;
    y -= top;
    return true;
}

bool GetWorkArea(HWND window, WINDOWRECT& area) {
    WINDOWRECT rect;
    // The result is not checked: without a window the rectangle stays as constructed, and the
    // display is looked up from that.
    GetWindowRect(window, rect);
    return GetDisplayWorkArea(rect, area);
}

bool GetWorkAreaNear(const WINDOWRECT& rect, WINDOWRECT& area) {
    return GetDisplayWorkArea(rect, area);
}

bool GetMonitorBounds(HWND window, WINDOWRECT& area) {
    WINDOWRECT rect;
    GetWindowRect(window, rect);
    return GetDisplayBounds(rect, area);
}

bool GetWindowPlacement(HWND window, WINDOWPLACEMENT& placement) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (!record) return false;
    placement.minimized = record->minimized;
    placement.maximized = record->maximized;
    // While the window is minimized or maximized its normal rectangle is in restoredRect;
    // otherwise the current one is the normal one.
    placement.normal = record->minimized || record->maximized ? record->restoredRect : record->rect;
    int left = 0, top = 0;
    // Stored rectangles are relative to the placing parent, so its origin is added to give screen
    // coordinates. SetWindowPlacement takes the same origin off again, so a placement read and set
    // back is unchanged while the parent stays put.
    if (HWND parent = GetPlacingParent(*record)) system.GetScreenOrigin(parent, left, top);
    placement.normal.x += left;
    placement.normal.y += top;
    return true;
}

bool SetWindowPlacement(HWND window, const WINDOWRECT& normal) {
    MessageSystem& system = MessageSystem::Get();
    WINDOWRECT rect = normal;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindOwnWindow(window);
        if (!record) return false;
        int left = 0, top = 0;
        if (HWND parent = GetPlacingParent(*record)) system.GetScreenOrigin(parent, left, top);
        rect.x -= left;
        rect.y -= top;
        // Clamped here because a rectangle stored directly in restoredRect does not pass through
        // ApplyRect now.
        rect.width = ClampSide(rect.width);
        rect.height = ClampSide(rect.height);
        if (record->minimized || record->maximized) {
            record->restoredRect = rect;
            return true;
        }
    }
    ApplyRect(window, rect, /*forceSize=*/false, /*place=*/true);
    return true;
}

bool InvalidateWindow(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (!record) return false;
    record->invalid = true;
    // The caller may be on another thread, so the queue of the thread that owns the window is
    // notified.
    if (THREADQUEUE* queue = system.FindQueue(record->threadId)) queue->Notify();
    return true;
}

bool ValidateWindow(HWND window) {
    MessageSystem& system = MessageSystem::Get();
    std::lock_guard lock(system.GetLock());
    WINDOWREC* record = system.FindWindow(window);
    if (!record) return false;
    record->invalid = false;
    return true;
}

// Reads the flags under the lock and paints after releasing it. The invalid flag is not cleared
// here; that is left to ValidateWindow. The answer is true even when nothing was painted.
bool UpdateWindow(HWND window) {
    bool paint = ReadRecord(
        window, [](const WINDOWREC& record) { return record.invalid && record.visible; });
    if (paint) SendMessage(window, WM_PAINT, 0, 0);
    return true;
}

void FollowDisplayMove(HWND window, int x, int y) {
    MessageSystem& system = MessageSystem::Get();
    WINDOWRECT rect;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        // Moves reported for a minimized window are ignored, so the rectangle it comes back to is
        // kept.
        if (!record || record->minimized) return;
        int left = 0, top = 0;
        if (HWND parent = GetPlacingParent(*record)) system.GetScreenOrigin(parent, left, top);
        rect = {x - left, y - top, record->rect.width, record->rect.height};
        // A report that matches the record ends here, so the display's echo of a move the program
        // made sends no second WM_MOVE.
        if (rect == record->rect) return;
    }
    // The screen window is there already; placing it again could answer the user's drag with a
    // move of its own.
    ApplyRect(window, rect, /*forceSize=*/false, /*place=*/false);
    // Child windows ride along.
    std::vector<HWND> children;
    {
        std::lock_guard lock(system.GetLock());
        children = system.FindChildren(window);
    }
    // ApplyRect placed nothing, so the children's screen windows are moved here. Their records are
    // relative to the parent and stay the same, and they get no WM_MOVE.
    for (HWND child : children)
        PlaceScreenWindows(child);
}

MINMAXINFO GetSizeLimits(HWND window) {
    WINDOWRECT rect, area;
    GetWindowRect(window, rect);
    MINMAXINFO info = AskMinMaxInfo(window, rect);
    // A window is never held larger than the usable part of its display.
    if (GetDisplayWorkArea(rect, area)) {
        // Only the minimum is lowered: a window asking for at least 1200 on a display with 1024
        // usable gets 1024.
        info.minTrackWidth = std::min(info.minTrackWidth, area.width);
        info.minTrackHeight = std::min(info.minTrackHeight, area.height);
    }
    return info;
}

void FollowDisplaySize(HWND window, int width, int height) {
    MessageSystem& system = MessageSystem::Get();
    WINDOWRECT rect;
    bool topLevel = false;
    {
        std::lock_guard lock(system.GetLock());
        WINDOWREC* record = system.FindWindow(window);
        if (!record || record->minimized) return;
        // An empty side is 1 on the display.
        if (std::max(record->rect.width, 1) == width && std::max(record->rect.height, 1) == height)
            return;
        rect = {record->rect.x, record->rect.y, width, height};
        topLevel = !GetPlacingParent(*record);
    }
    // Sent before the record changes, so a handler asking for the size still gets the old one.
    SendMessage(window, WM_SIZING, WMSZ_BOTTOMRIGHT, 0);
    bool limited = false;
    if (topLevel) {
        // The window's limits hold; the display is told the size they give.
        MINMAXINFO info = GetSizeLimits(window);
        rect.width =
            std::clamp(width, info.minTrackWidth, std::max(info.minTrackWidth, info.maxTrackWidth));
        rect.height = std::clamp(height, info.minTrackHeight,
                                 std::max(info.minTrackHeight, info.maxTrackHeight));
        limited = rect.width != width || rect.height != height;
    }
    ApplyRect(window, rect, /*forceSize=*/false, /*place=*/limited);
}

void FollowDisplayMaximize(HWND window) {
    Maximize(window, /*follow=*/true);
}

void FollowDisplayMinimize(HWND window) {
    Minimize(window, /*follow=*/true);
}

void FollowDisplayRestore(HWND window) {
    Restore(window, /*follow=*/true);
}

} // namespace platform
