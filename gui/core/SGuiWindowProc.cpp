/*
 * Turns the messages of a framework window into its events, layout, painting and closing, and
 * tells which part of its frame a point lies on. WindowProc treats lifetime, size and paint
 * messages itself and offers the others in a fixed order to the focus, key, mouse, capture and
 * frame handlers; the first to claim one ends the chain, and what is left goes to the default
 * procedure. HitTest's codes come back in the non-client button messages that OnFrameMessage acts
 * on. The two share the frame width and the caption button step, so a change to one has to be
 * matched in the other.
 */
#include "gui/core/SGui.h"

#include <algorithm>

#include "gui/core/ControlFactory.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SWndApp.h"
#include "platform/Focus.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/ScreenWindow.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// A text control's style bit that makes a size grip of its corner.
constexpr uint64_t kTextStyleSizeGrip = 0x2;
// The least outer side the user may size a window to when it sets no limit.
constexpr int kDefaultMinTrack = 100;
// WM_APP_REQUEST questions and orders of a framework window.
constexpr WPARAM kRequestControlRect = 1;
constexpr WPARAM kRequestShow = 2;

// The box is half open: left 10 and width 5 hold x from 10 to 14, so boxes that touch do not both
// claim the same pixel.
bool Contains(int left, int top, int width, int height, int x, int y) {
    return x >= left && y >= top && x - left < width && y - top < height;
}

// The cast to 16 bits keeps the sign bits of a negative coordinate out of the fields above it: -8
// becomes 0xFFF8 within its own field.
uint64_t Pack16(int value, int shift) {
    return uint64_t(uint16_t(value)) << shift;
}

} // namespace

LRESULT SGui::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    switch (message) {
    case WM_CREATE:
        contentOrigin = {};
        // A window created minimized or maximized starts as not restored, so its first
        // SIZE_RESTORED raises kGuiRestored.
        restored = !platform::IsIconic(handle) && !platform::IsZoomed(handle);
        break;
    case WM_DESTROY:
        // The flag is set first, so OnTimer ignores timers from here on. The event is raised while
        // the controls still exist; they are cleared and the window unregistered afterwards.
        closed = true;
        OnMessage(kGuiDestroying, 0, 0, nullptr);
        ClearControls();
        Unregister();
        break;
    case WM_CLOSE:
        // A disabled window refuses a close, save one that lost its screen window to
        // another program: it counts as closed whatever box runs over it.
        if (!handle || (!enabled && (offscreen || platform::HasScreenWindow(handle)))) return 1;
        // The boxes the window's controls run go with it: their runs end first, and
        // the window closes once their loops have returned.
        if (EndOwnedModalRuns()) {
            platform::PostMessage(handle, WM_CLOSE, wParam, lParam);
            return 1;
        }
        // The handler refuses the close by answering -1, and closed then stays as it was.
        // Otherwise the default procedure below carries on with the close.
        if (OnMessage(kGuiCloseRequest, 0, 0, nullptr) == -1) return 1;
        closed = true;
        break;
    case WM_MOVE: {
        // A control hears of the move only if its cell owns it through control. One that merely
        // points at a cell is passed over.
        SArray<SGuiBase*> all;
        GetControls(all);
        for (int i = 0; i < all.GetCount(); i++)
            if (all[i]->cell && all[i]->cell->control.get() == all[i])
                all[i]->OnMessage(kCtrlWindowMoved, 0, 0, nullptr);
        OnMessage(kGuiMoved, 0, 0, nullptr);
        break;
    }
    case WM_SIZE:
        // The origin and the drawing surface follow the new size before the cells are laid out,
        // and the events come last, so their handlers find the finished layout.
        UpdateContentOrigin();
        gpu.OnResize();
        LayoutCells(nullptr, /*recompute=*/false);
        // Dragging an edge sends SIZE_RESTORED again and again. The flag limits kGuiRestored to
        // the change back from minimized or maximized.
        if (wParam == SIZE_RESTORED && !restored) {
            restored = true;
            OnMessage(kGuiRestored, 0, 0, nullptr);
        } else if (wParam == SIZE_MINIMIZED) {
            restored = false;
            OnMessage(kGuiMinimized, 0, 0, nullptr);
        } else if (wParam == SIZE_MAXIMIZED) {
            restored = false;
            OnMessage(kGuiMaximized, 0, 0, nullptr);
        }
        break;
    case WM_SIZING:
        OnMessage(kGuiSizing, 0, 0, nullptr);
        break;
    case WM_NCCALCSIZE:
        UpdateContentOrigin();
        break;
    case WM_DISPLAYCHANGE:
        platform::InvalidateWindow(handle);
        break;
    case WM_GETMINMAXINFO:
        OnMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case WM_NCHITTEST:
        return HitTest(lParam);
    case WM_NCPAINT:
        // Answering here keeps the default procedure from drawing a system frame over the window's
        // own; the answer to WM_ERASEBKGND below likewise keeps it from erasing the background.
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        {
            CRITICAL_LOCK::Guard guard(lock);
            PaintOrPost();
        }
        // The window has to be validated, or the system would go on sending WM_PAINT. The lock is
        // released by then, as it guards only the painting.
        platform::ValidateWindow(handle);
        return 0;
    }
    case WM_DEFERRED_PAINT: {
        CRITICAL_LOCK::Guard guard(lock);
        // The flag is tested and cleared under the lock, so a second message for the same request
        // finds nothing to do.
        if (!repaintPending) return 0;
        repaintPending = false;
        if (handle && shown) Paint();
        return 0;
    }
    case WM_TIMER:
        OnTimer(wParam);
        break;
    case WM_TASK_DONE:
        OnMessage(kGuiTaskDone, wParam, lParam, nullptr);
        break;
    case WM_APP_REQUEST:
        // Only a result other than zero ends the message here. A show request gives zero and goes
        // on to the default procedure.
        if (LRESULT result = OnApplicationRequest(wParam, lParam)) return result;
        break;
    case TRAYICON::kCallbackMessage:
        // The release of the button toggles the window: shown becomes hidden, hidden comes back to
        // the front.
        if (lParam == WM_LBUTTONUP) {
            if (shown)
                Show(false);
            else
                ShowAndRaise();
        }
        return 1;
    case WM_DROPFILES:
        if (enabled) {
            OnDropFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        }
        // A disabled window takes no files, but the drop's memory must still be freed, which
        // DragFinish does.
        platform::DragFinish(reinterpret_cast<HDROP>(wParam));
        break;
    default:
        // The first and last handlers supply their own answer, while the three between them end a
        // claimed message with 0. A handler moved up this list would see messages that an earlier
        // one now keeps from it.
        if (OnFocusMessage(message, wParam, answer)) return answer;
        if (OnKeyMessage(message, wParam, lParam)) return 0;
        if (OnMouseMessage(message, wParam, lParam)) return 0;
        if (OnCapturedMouse(message, lParam)) return 0;
        if (OnFrameMessage(message, wParam, lParam, answer)) return answer;
        break;
    }
    return platform::DefWindowProc(handle, message, wParam, lParam);
}

void SGui::OnMinMaxInfo(MINMAXINFO* info) const {
    if (!info) return;
    const VEC2 least = GetMinTrackSize();
    info->minTrackWidth = least.x;
    info->minTrackHeight = least.y;
    const int frame = GetFrameWidth();
    const int top = frame + (HasCaption() ? captionHeight : 0);
    // The window's limits count its content, while the system asks for outer sizes: a maxWidth of
    // 800 with a frame of 8 gives 816. The height adds the caption too. A limit of 0 leaves the
    // system's value in place.
    if (maxWidth > 0) info->maxTrackWidth = maxWidth + 2 * frame;
    if (maxHeight > 0) info->maxTrackHeight = maxHeight + top + frame;
    const REC2 area = GetMaximizeArea();
    info->maxWidth = area.w;
    info->maxHeight = area.h;
    info->maxX = info->maxY = 0;
}

VEC2 SGui::GetMinTrackSize() const {
    const int frame = GetFrameWidth();
    const int top = frame + (HasCaption() ? captionHeight : 0);
    // A minimum below 1 counts as unset, and the default is then already an outer size. A set
    // minimum of 200 with a frame of 8 becomes 216.
    return {minWidth < 1 ? kDefaultMinTrack : minWidth + 2 * frame,
            minHeight < 1 ? kDefaultMinTrack : minHeight + top + frame};
}

REC2 SGui::GetMaximizeArea() const {
    WINDOWRECT bounds;
    if (!platform::GetMonitorBounds(handle, bounds)) bounds = {};
    return PickMaximizeArea(GetMonitorWorkArea(),
                            {bounds.x, bounds.y, bounds.width, bounds.height});
}

REC2 PickMaximizeArea(const REC2& workArea, const REC2& displayBounds) {
    // An unknown work area would maximize to nothing.
    return workArea.w > 0 && workArea.h > 0 ? workArea : displayBounds;
}

void SGui::OnTimer(WPARAM id) {
    if (!handle || closed) return;
    // Ids fall into three ranges: the caret timer, the window's own timers below kTimerBase, and
    // the controls' timers, whose id less kTimerBase is the control's serial. The serial is looked
    // up at each tick, so a timer whose serial is no longer listed does nothing.
    if (id == SGuiBase::kCaretTimer) {
        if (blinkControl) blinkControl->caretPhase ^= 1;
        Invalidate();
    } else if (id < SGuiBase::kTimerBase) {
        OnMessage(kGuiTimer, id, 0, nullptr);
    } else {
        SGuiBase* control = nullptr;
        if (controlsBySerial.Find(ID(uint32_t(id - SGuiBase::kTimerBase)), control) && control)
            control->OnMessage(kCtrlTimer, 0, 0, nullptr);
    }
}

LRESULT SGui::OnApplicationRequest(WPARAM wParam, LPARAM lParam) {
    if (wParam == kRequestControlRect) {
        VEC2 point{int(lParam & 0xFFFF), int((lParam >> 16) & 0xFFFF)};
        ScreenToClient(point);
        SGuiBase* control = GetControlAt(point.x, point.y);
        if (!control || !control->cell) return 0;
        const REC2& rect = control->cell->rect;
        VEC2 corner{rect.x, rect.y};
        ClientToScreen(corner);
        // From the low end up the answer holds x, y, width and height, 16 bits each. A corner at
        // (100, 50) with size 200 by 30 gives 0x001E00C800320064. Zero means that no control was
        // found.
        return LRESULT(Pack16(corner.x, 0) | Pack16(corner.y, 16) | Pack16(rect.w, 32) |
                       Pack16(rect.h, 48));
    }
    if (wParam == kRequestShow && !shown) ShowAndRaise();
    return 0;
}

void SGui::ShowAndRaise() {
    // The screen window is brought back before the calls that show and focus it. Asking IsZoomed
    // lets a window hidden while maximized return maximized.
    RestoreScreenWindow();
    shown = true;
    platform::ShowWindow(handle, platform::IsZoomed(handle) ? platform::SW_MAXIMIZE
                                                            : platform::SW_SHOWNOACTIVATE);
    platform::SetFocus(handle);
}

int SGui::GetCaptionButtonLeft(int index) const {
    WINDOWRECT window;
    if (!platform::GetWindowRect(handle, window)) return -1;
    // As the hit test counts: inside the frame of a resizable window only.
    const bool resizable = (style & kStyleResizable) && !platform::IsZoomed(handle);
    int left = window.width - (resizable ? GetFrameWidth() : 0);
    // Buttons are counted from the right, and one whose style bits are not all set takes no room.
    // In a resizable window 800 wide with a frame of 8, where button 1 is missing, button 2 starts
    // at 792 less two steps. A missing button itself gives -1.
    for (int i = 0; i <= index && i < int(std::size(kCaptionButtons)); i++) {
        if ((style & kCaptionButtons[i].styleBits) != kCaptionButtons[i].styleBits) {
            if (i == index) return -1;
            continue;
        }
        left -= kCaptionButtonStep;
    }
    return left;
}

bool SGui::OnFrameMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    answer = 0;
    switch (message) {
    case WM_NCLBUTTONDOWN:
        if (!enabled) return false;
        captionButtonPressed = true;
        // The press is noted wherever it falls on the frame but claimed only on these buttons, so
        // the default procedure can still move and size the window by its caption and edges.
        return wParam == HTMINBUTTON || wParam == HTMAXBUTTON || wParam == WPARAM(kHitClose);
    case WM_NCLBUTTONUP: {
        // A release counts only after a press on the frame that no leave has cancelled. A drag
        // that began elsewhere and ends on a button does nothing.
        if (!enabled || !captionButtonPressed) return false;
        captionButtonPressed = false;
        if (wParam == WPARAM(kHitClose)) {
            // Closing goes through the system command, whose default handling sends WM_CLOSE, so a
            // handler can still refuse it.
            platform::SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (wParam == HTMAXBUTTON) {
            platform::SendMessage(handle, WM_SYSCOMMAND,
                                  platform::IsZoomed(handle) ? SC_RESTORE : SC_MAXIMIZE, 0);
        } else if (wParam == HTMINBUTTON) {
            // The tray button lies left of the minimize button.
            constexpr int kMinimizeButton = 2;
            const int minimizeLeft = GetCaptionButtonLeft(kMinimizeButton);
            int x = GetParamX(lParam), y = GetParamY(lParam);
            platform::ScreenToClient(handle, x, y);
            // The tray and minimize buttons both arrive as HTMINBUTTON, so the position decides
            // between them. Without a minimize button minimizeLeft is -1, and a window with the
            // tray style then takes the click as the tray button.
            if ((style & kStyleTray) && (minimizeLeft < 0 || x < minimizeLeft))
                Show(false);
            else
                platform::SendMessage(handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        } else {
            return false;
        }
        return true;
    }
    case WM_NCMOUSELEAVE:
        if (enabled) captionButtonPressed = false;
        return false;
    case WM_NCLBUTTONDBLCLK: {
        if (!enabled || wParam != HTCAPTION) return false;
        constexpr uint64_t kMaximizable = kStyleBorder | kStyleCaption | kStyleMaximize;
        // All three bits must be set to maximize. The double click is claimed either way, so the
        // default procedure does not maximize a window that lacks one of them.
        if ((style & kMaximizable) == kMaximizable)
            platform::SendMessage(handle, WM_SYSCOMMAND,
                                  platform::IsZoomed(handle) ? SC_RESTORE : SC_MAXIMIZE, 0);
        return true;
    }
    case WM_NCMOUSEMOVE: {
        SetCursor(nullptr);
        SWndApp* application = AppState ? AppState->applicationWindow.get() : nullptr;
        const bool captured = application && application->captureWindow;
        constexpr uint32_t kFrameLeave = platform::TME_LEAVE | platform::TME_NONCLIENT;
        // WM_NCMOUSELEAVE, which cancels a pressed button, comes only if tracking was asked for.
        // It is asked for once until it ends, and not while a control holds the capture.
        if (!captured && !platform::IsMouseTracked(handle, kFrameLeave))
            platform::TrackMouseEvent(handle, kFrameLeave);
        return false;
    }
    case WM_SETCURSOR:
        if (!enabled) return false;
        if (!cursorVisible) {
            platform::ShowCursor(false);
            return true;
        }
        if (!platform::IsCursorShown()) platform::ShowCursor(true);
        // Without a cursor of its own the window leaves the choice to the default procedure. The
        // answer 1 tells the system that the cursor is already set.
        if (!cursor) return false;
        platform::SetCursor(cursor);
        answer = 1;
        return true;
    default:
        return false;
    }
}

LRESULT SGui::HitTest(LPARAM screenPoint) const {
    if (!enabled) return HTNOWHERE;
    if (!(style & kStyleBorder))
        return platform::DefWindowProc(handle, WM_NCHITTEST, 0, screenPoint);
    WINDOWRECT window;
    const int x = GetParamX(screenPoint), y = GetParamY(screenPoint);
    if (!platform::GetWindowRect(handle, window) ||
        !Contains(window.x, window.y, window.width, window.height, x, y))
        return HTNOWHERE;
    const int frame = GetFrameWidth();
    const bool captioned = (style & kStyleCaption) != 0;
    const int top = frame + (captioned ? captionHeight : 0);
    const bool resizable = (style & kStyleResizable) && !platform::IsZoomed(handle);

    // The content, with the size grip of a text control in its corner.
    const int contentWidth = window.width - 2 * frame, contentHeight = window.height - top - frame;
    if (Contains(window.x + frame, window.y + top, contentWidth, contentHeight, x, y)) {
        const int contentX = x - window.x - frame, contentY = y - window.y - top;
        // Answering HTBOTTOMRIGHT from inside the content lets the system size the window by the
        // grip. It needs a text control with the grip bit at that point.
        if (resizable && contentX >= contentWidth - kSizeGrip &&
            contentY >= contentHeight - kSizeGrip) {
            const SGuiBase* control = GetControlAt(contentX, contentY);
            if (control && control->typeCode == kTypeText && (control->style & kTextStyleSizeGrip))
                return HTBOTTOMRIGHT;
        }
        return HTCLIENT;
    }

    // The frame of a resizable window; the caption lies inside it.
    WINDOWRECT band = window;
    if (resizable) {
        // The left and right edges are tested before top and bottom, so the corners come out as
        // diagonal sizing.
        const bool atTop = y < window.y + frame, atBottom = y >= window.y + window.height - frame;
        if (x < window.x + frame) return atTop ? HTTOPLEFT : atBottom ? HTBOTTOMLEFT : HTLEFT;
        if (x >= window.x + window.width - frame)
            return atTop ? HTTOPRIGHT : atBottom ? HTBOTTOMRIGHT : HTRIGHT;
        if (atTop) return HTTOP;
        if (atBottom) return HTBOTTOM;
        band = {window.x + frame, window.y + frame, window.width - 2 * frame,
                window.height - 2 * frame};
    }
    if (!captioned) return HTBORDER;

    // Caption buttons from the right; a close button that does not close is caption.
    const bool inBand = y >= band.y && y < band.y + captionHeight;
    // The band is the whole window, or the part inside the frame when the window is resizable, so
    // the count starts where GetCaptionButtonLeft starts.
    int left = band.x + band.width;
    for (const CAPTIONBUTTON& button : kCaptionButtons) {
        if ((style & button.styleBits) != button.styleBits) continue;
        left -= kCaptionButtonStep;
        // Only the button's own width is a hit. A point in the rest of its step matches no button
        // and falls through to the caption.
        if (!inBand || x < left || x >= left + kCaptionButtonWidth) continue;
        return button.hit == kHitClose && !closable ? HTCAPTION : button.hit;
    }
    return inBand ? HTCAPTION : HTBORDER;
}
