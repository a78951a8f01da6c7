/*
 * Routes a window's focus, key, mouse, capture and file-drop messages to its controls. Keys start
 * at the focused control, which AppState shares between windows; mouse messages start at the
 * control under the pointer, kept in hoverControl. Where a nonzero answer ends a route, an
 * unanswered event goes on to the owner or the window's own OnMessage. Mouse points are shifted by
 * contentOrigin and then by the cell's rectangle, so they depend on the last layout pass. Clicks
 * are put together from downControls, which remembers the control each button went down on.
 */
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/text/SStringArray.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiBase.h"
#include "gui/core/SGuiCell.h"
#include "gui/core/SWndApp.h"
#include "platform/Input.h"
#include "platform/Window.h"
#include "platform/WindowPosition.h"

namespace {

// Buttons as the window keeps their pressed controls, and the phases of a press.
enum Button { kLeft, kMiddle, kRight, kNoButton = -1 };
// The order matters: a phase is added to a control's event code and shifts GUICLICK::kDown. No
// message carries kClick; OnButton derives it from a release.
enum Phase { kDown, kUp, kClick, kDoubleClick };
// Control mouse codes run in blocks of four in the order of Phase, one block each for left, middle
// and right. A right double click is thus the left-down code plus 2 * 4 + 3, or 11 above it.
constexpr int kCodesPerButton = 4;
// The wheel's turn of one notch, in WM_MOUSEWHEEL's delta.
constexpr int kWheelNotch = 120;
constexpr int32_t kClickButtonBits[] = {GUICLICK::kLeft, GUICLICK::kMiddle, GUICLICK::kRight};

struct MOUSEMESSAGE {
    uint32_t message;
    Button button;
    Phase phase;
};

constexpr MOUSEMESSAGE kButtonMessages[] = {{WM_LBUTTONDOWN, kLeft, kDown},
                                            {WM_LBUTTONUP, kLeft, kUp},
                                            {WM_LBUTTONDBLCLK, kLeft, kDoubleClick},
                                            {WM_MBUTTONDOWN, kMiddle, kDown},
                                            {WM_MBUTTONUP, kMiddle, kUp},
                                            {WM_MBUTTONDBLCLK, kMiddle, kDoubleClick},
                                            {WM_RBUTTONDOWN, kRight, kDown},
                                            {WM_RBUTTONUP, kRight, kUp},
                                            {WM_RBUTTONDBLCLK, kRight, kDoubleClick}};

const MOUSEMESSAGE* FindButtonMessage(uint32_t message) {
    for (const MOUSEMESSAGE& entry : kButtonMessages)
        if (entry.message == message) return &entry;
    return nullptr;
}

// The edit commands of the focused control, by key and modifiers.
struct SHORTCUT {
    int virtualKey;
    // Compared for equality, not as a mask: with Shift also held, Ctrl+Z is no undo.
    uint32_t modifiers;
    uint32_t maskBit;
    void (SGuiBase::*command)();
};

constexpr uint32_t kCtrl = kModifierCtrl;
constexpr uint32_t kCtrlShift = kModifierCtrl | kModifierShift;
constexpr SHORTCUT kShortcuts[] = {
    {'Z', kCtrl, SGuiBase::kShortcutUndo, &SGuiBase::Undo},
    {'X', kCtrl, SGuiBase::kShortcutCut, &SGuiBase::Cut},
    {'C', kCtrl, SGuiBase::kShortcutCopy, &SGuiBase::Copy},
    {'V', kCtrl, SGuiBase::kShortcutPaste, &SGuiBase::Paste},
    {VK_DELETE, 0, SGuiBase::kShortcutDelete, &SGuiBase::Delete},
    {'A', kCtrl, SGuiBase::kShortcutSelectAll, &SGuiBase::SelectAll},
    {'F', kCtrl, SGuiBase::kShortcutFind, &SGuiBase::Find},
    {'H', kCtrl, SGuiBase::kShortcutReplace, &SGuiBase::Replace},
    {'G', kCtrl, SGuiBase::kShortcutGoto, &SGuiBase::Goto},
    {VK_ESCAPE, 0, SGuiBase::kShortcutEscape, &SGuiBase::Escape},
    {'N', kCtrl, SGuiBase::kShortcutNew, &SGuiBase::New},
    {'O', kCtrl, SGuiBase::kShortcutOpen, &SGuiBase::Open},
    {'S', kCtrl, SGuiBase::kShortcutSave, &SGuiBase::Save},
    {'S', kCtrlShift, SGuiBase::kShortcutSaveAs, &SGuiBase::SaveAs},
};

SWndApp* GetApplicationWindow() {
    return AppState ? AppState->applicationWindow.get() : nullptr;
}

} // namespace

// Gaining the focus restores the remembered control before the window is told. Losing it tells the
// control, its owner and then the window, until one answers nonzero.
bool SGui::OnFocusMessage(uint32_t message, WPARAM wParam, LRESULT& answer) {
    answer = 0;
    if ((message != WM_SETFOCUS && message != WM_KILLFOCUS) || !enabled) return false;
    if (message == WM_SETFOCUS) {
        GiveFocusBack();
        return OnMessage(kGuiFocus, 1, 0, nullptr) != 0;
    }

    SGui* receiving = FindGuiWindow(reinterpret_cast<HWND>(wParam));
    SGuiBase* lost = nullptr;
    if (AppState) {
        // Only a control of this window loses the focus with it.
        GUISTATE& shared = AppState->gui;
        // The lock covers only the change of the shared pointer; the messages go out after this
        // block, so handlers do not run under it.
        CRITICAL_LOCK::Guard guard(shared.lock);
        if (shared.focusControl && shared.focusControl->GetWindow() == this) {
            lost = shared.focusControl;
            shared.focusControl = nullptr;
            focusBack = lost;
        }
    }
    if (lost) {
        XPARAM x;
        x.item[0] = receiving;
        if (lost->OnMessage(kCtrlFocus, 0, 0, &x) != 0) return true;
        if (lost->NotifyOwner(kNotifyFocusLost, 0, 0, &x) != 0) return true;
        Invalidate();
    }
    XPARAM x;
    x.item[0] = receiving;
    return OnMessage(kGuiFocus, 0, 0, &x) != 0;
}

void SGui::GiveFocusBack() {
    // Emptied first, so one loss of focus is restored at most once, even if setting the focus
    // leads back here.
    SGuiBase* back = std::exchange(focusBack, nullptr);
    if (!back) return;
    if (const SGuiBase* focused = GetFocusControl(); focused && focused->GetWindow() == this)
        return;
    // The control may have been hidden, disabled or covered by another page meanwhile. The focus
    // remembered for the page now shown then takes its place, or none does.
    if (!IsReachable(back)) back = FindShownPageFocus(back);
    if (back) SetFocusControl(back, /*notify=*/true);
}

// ContainsControl looks only at the current page of a pages cell, so a control on a covered page
// is unreachable though visible and enabled.
bool SGui::IsReachable(const SGuiBase* control) const {
    return control && control->GetWindow() == this && control->visible && control->enabled &&
           rootCell.ContainsControl(control);
}

SGuiBase* SGui::FindShownPageFocus(const SGuiBase* hidden) const {
    // The outermost pages cell that shows another page than the control's.
    const SGuiCell* covering = nullptr;
    // Each mismatch on the way up overwrites the last, so the pages cell nearest the root wins; it
    // hides everything below it. For a control on page 0 while currentPage is 1, the answer comes
    // from pageFocus[1].
    for (const SGuiCell* cell = hidden->cell; cell && cell->parent; cell = cell->parent) {
        const SGuiCell* pages = cell->parent;
        if (pages->kind == SGuiCell::kPages && pages->GetChild(pages->currentPage) != cell)
            covering = pages;
    }
    if (!covering || covering->currentPage >= covering->pageFocus.GetCount()) return nullptr;
    SGuiBase* remembered = covering->pageFocus[covering->currentPage];
    return IsReachable(remembered) ? remembered : nullptr;
}

// A key press goes to the focused control, its owner and the window until one answers nonzero;
// releases and characters skip the owner.
bool SGui::OnKeyMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN && message != WM_KEYUP &&
        message != WM_SYSKEYUP && message != WM_CHAR)
        return false;
    if (!enabled) return false;
    SGuiBase* focused = GetFocusControl();
    // When the shared focus is on another window's control, only this window itself gets the key.
    if (focused && focused->GetWindow() != this) focused = nullptr;
    // The tab of a Tab that moves the focus is typed nowhere.
    if (wParam == VK_TAB && (message == WM_KEYDOWN || message == WM_CHAR) && IsTabMove(focused)) {
        // VK_TAB and the tab character are both 9, so one test catches the press and its WM_CHAR.
        // The focus moves on the press alone, or one Tab could advance twice.
        if (message == WM_KEYDOWN) MoveTabFocus(focused, (GetKeyModifiers() & kModifierShift) != 0);
        return true;
    }
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        if (focused) {
            // WM_SYSKEYDOWN runs no shortcut. Running one does not use up the key: the control
            // still gets kCtrlKeyDown afterwards.
            if (message == WM_KEYDOWN && focused->shortcutMask) ApplyShortcut(focused, int(wParam));
            if (focused->OnMessage(kCtrlKeyDown, wParam, lParam, nullptr) != 0) return true;
            if (focused->NotifyOwner(kNotifyKeyDown, wParam, lParam, nullptr) != 0) return true;
        }
        return OnMessage(kGuiKeyDown, wParam, lParam, nullptr) != 0;
    }
    const bool up = message != WM_CHAR;
    if (focused && focused->OnMessage(up ? kCtrlKeyUp : kCtrlChar, wParam, lParam, nullptr) != 0)
        return true;
    return OnMessage(up ? kGuiKeyUp : kGuiChar, wParam, lParam, nullptr) != 0;
}

void SGui::ApplyShortcut(SGuiBase* focused, int virtualKey) {
    const uint32_t modifiers = GetKeyModifiers();
    for (const SHORTCUT& shortcut : kShortcuts) {
        if (shortcut.virtualKey != virtualKey || shortcut.modifiers != modifiers ||
            !(focused->shortcutMask & shortcut.maskBit))
            continue;
        (focused->*shortcut.command)();
        return;
    }
}

// A window counts as a box while it runs modally or has a parent handle, unless its style excludes
// it. Tab moves the focus in boxes only.
bool SGui::IsBox() const {
    if (style & (kStyleChild | kStyleToolWindow)) return false;
    return modalRunning || platform::GetParent(handle) != nullptr;
}

bool SGui::IsTabMove(const SGuiBase* focused) const {
    return focused && focused->PassesTab() &&
           !(GetKeyModifiers() & (kModifierCtrl | kModifierAlt)) && IsBox();
}

void SGui::MoveTabFocus(SGuiBase* focused, bool back) {
    SArray<SGuiBase*> all;
    GetControls(all);
    std::vector<SGuiBase*> stops;
    // The focused control is kept even when it is no tab stop, which gives the search below its
    // starting place.
    for (int i = 0; i < all.GetCount(); i++)
        if (all[i] == focused || all[i]->IsTabStop()) stops.push_back(all[i]);
    const auto at = std::find(stops.begin(), stops.end(), focused);
    const int count = int(stops.size()), from = int(at - stops.begin());
    // Going back adds count - 1 instead of subtracting one, which keeps the remainder from going
    // negative: from stop 0 of 4, (0 + 3) % 4 is 3, the last.
    SetFocusControl(stops[size_t((from + (back ? count - 1 : 1)) % count)], /*notify=*/true);
}

SGuiBase* SGui::UpdateHover(VEC2 point, int button) {
    SGuiBase* control = GetControlAt(point.x, point.y);
    if (control == hoverControl) return control;
    // A button message that itself finds a new control voids that button's press, so a release
    // here makes no click. A plain move keeps it: press, leave, return and release still clicks.
    if (button != kNoButton) downControls[button] = nullptr;
    SGuiBase* left = hoverControl;
    if (left) left->OnMessage(kCtrlMouseLeave, reinterpret_cast<WPARAM>(control), 0, nullptr);
    hoverControl = control;
    if (control) control->OnMessage(kCtrlMouseEnter, reinterpret_cast<WPARAM>(left), 0, nullptr);
    // The member, not the local: an enter or leave handler may have changed it meanwhile.
    return hoverControl;
}

bool SGui::OnMouseMessage(uint32_t message, WPARAM wParam, LPARAM lParam) {
    const MOUSEMESSAGE* press = FindButtonMessage(message);
    if (!press && message != WM_MOUSEMOVE && message != WM_MOUSEWHEEL && message != WM_MOUSELEAVE)
        return false;
    if (!enabled) return false;
    if (message == WM_MOUSELEAVE) {
        SGuiBase* left = hoverControl;
        hoverControl = nullptr;
        if (left) left->OnMessage(kCtrlMouseLeave, 0, 0, nullptr);
        return true;
    }
    SWndApp* application = GetApplicationWindow();
    // Moves are dropped while a capture window is set, so the hover stays as it was; captured
    // moves arrive through OnCapturedMouse.
    if (message == WM_MOUSEMOVE && application && application->captureWindow) return true;

    // The wheel names a screen point, the others a client point.
    VEC2 client{GetParamX(lParam), GetParamY(lParam)};
    if (message == WM_MOUSEWHEEL) platform::ScreenToClient(handle, client.x, client.y);
    const VEC2 content{client.x - contentOrigin.x, client.y - contentOrigin.y};
    SGuiBase* control = UpdateHover(content, press ? press->button : kNoButton);
    if (message == WM_MOUSEMOVE) SetCursor(nullptr);
    if (!control || !control->enabled) return true;
    const REC2& cell = control->cell->rect;
    const VEC2 point{content.x - cell.x, content.y - cell.y};

    if (message == WM_MOUSEWHEEL) {
        // A message may carry several notches: the turns made while the program was
        // behind come together.
        const int delta = int16_t(wParam >> 16);
        // The delta is the signed high word: -360 makes three notches toward the user. A turn
        // smaller than 120 still counts as one notch.
        const WPARAM towardUser = delta < 0 ? 1 : 0;
        for (int notch = 0, notches = std::max(1, std::abs(delta) / kWheelNotch); notch < notches;
             notch++) {
            control->OnMessage(kCtrlWheel, towardUser, 0, nullptr);
            control->NotifyOwner(kNotifyWheel, towardUser, 0, nullptr);
        }
        return true;
    }
    if (message == WM_MOUSEMOVE) {
        GUIMOUSE mouse{point.x, point.y};
        // A point in the cell but outside the view gets the bar's code; a point outside both is
        // dropped.
        const bool inView = control->IsInView(point.x, point.y);
        if (inView || (point.x >= 0 && point.y >= 0 && point.x < cell.w && point.y < cell.h))
            control->OnMouse(inView ? kCtrlMouseMove : kCtrlBarMouseMove, mouse);
        // Windows ends leave tracking once it has sent WM_MOUSELEAVE, so it is asked for again on
        // a later move. Without it hoverControl would stay set after the pointer left.
        if (!platform::IsMouseTracked(handle, platform::TME_LEAVE))
            platform::TrackMouseEvent(handle, platform::TME_LEAVE);
        return true;
    }
    OnButton(control, press->button, press->phase, point, client);
    return true;
}

void SGui::OnButton(SGuiBase* control, int button, int phase, VEC2 point, VEC2 clientPoint) {
    VEC2 screen = clientPoint;
    platform::ClientToScreen(handle, screen.x, screen.y);
    const GUIMOUSE mouse{point.x, point.y, nullptr, screen.x, screen.y};
    const bool inView = control->IsInView(point.x, point.y);
    const REC2& cell = control->cell->rect;
    const bool onCell =
        !inView && point.x >= 0 && point.y >= 0 && point.x < cell.w && point.y < cell.h;
    if (!inView && !onCell) return;
    const uint32_t first = (inView ? kCtrlLeftDown : kCtrlBarLeftDown) + button * kCodesPerButton;

    // One phase: the control's event, then inside the view the owner's 3004.
    auto send = [&](int sent) {
        if (control->OnMouse(first + uint32_t(sent), mouse) != 0) return true;
        if (!inView) return false;
        GUICLICK click{kClickButtonBits[button] | (GUICLICK::kDown << sent), point.x, point.y,
                       screen.x, screen.y};
        return control->NotifyOwner(kNotifyMouse, reinterpret_cast<WPARAM>(&click), 0, nullptr) !=
               0;
    };
    if (phase == kDown) {
        downControls[button] = control;
        send(kDown);
        return;
    }
    if (phase == kDoubleClick) {
        send(kDoubleClick);
        return;
    }
    const bool click = downControls[button] == control;
    // The release goes out first in any case. A click follows only when the button went down on
    // this control and the release was not used; the expander toggles only when the click was not
    // used either.
    if (send(kUp) || !click || send(kClick)) return;
    if (button == kLeft && inView && control->collapsibleCell) ToggleExpander(control);
}

// Page 0 counts as expanded. The new size goes into the parent's declared sizes, since working
// sizes are built from those, and the layout must therefore recompute.
void SGui::ToggleExpander(SGuiBase* control) {
    SGuiCell* expanded = control->collapsibleCell;
    const int at = expanded->GetIndex();
    if (at < 0) return;
    const bool collapse = expanded->currentPage == 0;
    if (expanded->kind == SGuiCell::kPages)
        expanded->SetPage(collapse ? std::min(1, expanded->GetChildCount() - 1) : 0);
    else
        expanded->currentPage = collapse ? 1 : 0;
    expanded->parent->declaredSizes[at] = collapse ? 0 : expanded->expandedSize;
    LayoutCells(nullptr, /*recompute=*/true);
    Invalidate();
}

bool SGui::OnCapturedMouse(uint32_t message, LPARAM lParam) {
    if (message != WM_CAPTURE_MOVE && message != WM_CAPTURE_RELEASE && message != WM_CAPTURE_LOST)
        return false;
    if (!enabled) return false;
    SWndApp* application = GetApplicationWindow();
    SGuiBase* control = application ? application->capturedControl : nullptr;
    if (!control || control->GetWindow() != this) return true;
    const REC2& cell = control->cell->rect;
    // Not tested against the cell: a captured pointer may be anywhere, so coordinates can be
    // negative or past the cell's size.
    const GUIMOUSE mouse{GetParamX(lParam) - contentOrigin.x - cell.x,
                         GetParamY(lParam) - contentOrigin.y - cell.y};
    // A running bar drag selects its own codes, and losing the capture ends the drag just as a
    // release does.
    const bool dragging = control->dragState != SGuiBase::kNoDrag;
    uint32_t code = 0;
    if (message == WM_CAPTURE_MOVE)
        code = dragging ? kCtrlBarDragMove : kCtrlCapturedMove;
    else if (message == WM_CAPTURE_RELEASE)
        code = dragging ? kCtrlBarDragEnd : kCtrlCapturedRelease;
    else
        code = dragging ? kCtrlBarDragEnd : kCtrlCaptureLost;
    control->OnMouse(code, mouse);
    return true;
}

void SGui::OnDropFiles(HDROP drop) {
    VEC2 point;
    platform::DragQueryPoint(drop, point.x, point.y);
    ScreenToClient(point);
    SStringArray paths;
    // The names are read before DragFinish, which frees the memory behind the handle.
    for (int i = 0; i < platform::DragQueryFileCount(drop); i++)
        paths.AddSorted(platform::DragQueryFile(drop, i).c_str());
    platform::DragFinish(drop);

    // Receivers get pointers to locals, valid only during the call; one that keeps the paths must
    // copy them.
    const WPARAM list = reinterpret_cast<WPARAM>(&paths);
    if (SGuiBase* control = GetControlAt(point.x, point.y)) {
        point = {point.x - control->cell->rect.x, point.y - control->cell->rect.y};
        const LPARAM at = reinterpret_cast<LPARAM>(&point);
        if (control->OnMessage(kCtrlFilesDropped, list, at, nullptr) != 0 ||
            control->NotifyOwner(kNotifyFilesDropped, list, at, nullptr) != 0) {
            Invalidate();
            return;
        }
    }
    OnMessage(kGuiFilesDropped, list, reinterpret_cast<LPARAM>(&point), nullptr);
    Invalidate();
}
