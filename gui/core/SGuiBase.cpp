/*
 * Gives controls their shared behaviour: creation defaults, events and notifications, focus, mouse
 * capture, the picture and the blinking caret. What lies outside the control is mostly reached
 * through its cell, whose window supplies the drawing context, the tip and the caret timer. Input
 * arrives through OnMouse and OnMessage, and scrolling goes on from there to the owner through
 * NotifyOwner. Focus, hover and capture are kept elsewhere as plain pointers to the control, so
 * the destructor has to clear them while the cell is still there.
 */
#include "gui/core/SGuiBase.h"

#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "graphics/SGpu.h"
#include "gui/core/DpiScale.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "gui/core/SGuiCell.h"
#include "gui/core/SGuiPage.h"
#include "gui/core/SWndApp.h"
#include "platform/Input.h"
#include "platform/MessageLoop.h"
#include "platform/Window.h"

// A control made while the framework is down numbers 0: it can sit in no window.
SGuiBase::SGuiBase() : serial(AppState ? AppState->gui.controlSerial++ : 0) {}

// Each step here finds the window through the cell, so the cell has to outlive its control.
// SGuiCell::Clear keeps to that: it destroys the control while the cell still has its window and
// parent.
SGuiBase::~SGuiBase() {
    ResetBlink();
    // The surface it made is released, so rebuilt controls pile none up.
    ReleaseOwnedImage();
    ForgetEverywhere();
}

void SGuiBase::ForgetEverywhere() {
    if (AppState) {
        CRITICAL_LOCK::Guard guard(AppState->gui.lock);
        // HasFocus reads this pointer under the same lock.
        if (AppState->gui.focusControl == this) AppState->gui.focusControl = nullptr;
    }
    // A control going with the capture ends it: nothing is left to tell.
    SWndApp* application = AppState ? AppState->applicationWindow.get() : nullptr;
    if (application && application->capturedControl == this) {
        // Both fields are emptied before the release, so code that reacts to the lost capture no
        // longer finds this control.
        application->capturedControl = nullptr;
        if (application->captureWindow) {
            application->captureWindow = nullptr;
            // The capture may belong to another window by now; only the application window's own
            // is given up.
            if (platform::GetCapture() == application->GetHandle()) platform::ReleaseCapture();
        }
    }
    if (SGui* window = GetWindow()) {
        if (window->hoverControl == this) window->hoverControl = nullptr;
        if (window->focusBack == this) window->focusBack = nullptr;
        for (SGuiBase*& down : window->downControls)
            if (down == this) down = nullptr;
    }
    // Page cells can nest and each remembers a focus of its own, so the search goes all the way up
    // to the root. A pointer left behind would be handed to SetFocusControl by a later
    // SGuiCell::SetPage.
    for (SGuiCell* above = cell; above; above = above->parent)
        for (int i = 0; i < above->pageFocus.GetCount(); i++)
            if (above->pageFocus[i] == this) above->pageFocus[i] = nullptr;
}

void SGuiBase::GetType(SString& type) const {
    type = "";
}

// Only the first call sets the defaults; a second returns before it touches the style or anything
// else. Text and tip are assigned directly, so no kCtrlTextChanged goes out.
bool SGuiBase::Create(uint64_t styleWord) {
    if (created) return false;
    created = true;
    style = styleWord;
    option = 0;
    alignment = 0;
    SFont* normal = AppState ? AppState->fonts[kFontNormal].get() : nullptr;
    SFont* bold = AppState ? AppState->fonts[kFontBold].get() : nullptr;
    SetFonts(normal, bold);
    backgroundColor = kBackgroundColor;
    textColor = kTextColor;
    trackColor = kTrackColor;
    accentColor = kAccentColor;
    disabledColor = kDisabledColor;
    visible = live = enabled = true;
    text = "";
    tip = "";
    scroll = contentSize = viewSize = {};
    hScroll = vScroll = false;
    hSpacing = vSpacing = 1;
    dragState = kNoDrag;
    blinking = false;
    imageMode = kImageModeCentred;
    shortcutMask = 0;
    return true;
}

void SGuiBase::SetPage(SGuiPage*) {}

void SGuiBase::Clear() {}

void SGuiBase::SetStyle(uint64_t optionWord) {
    option = optionWord;
}

// The flag changes before the focus is taken away, so handlers of the focus loss already see a
// disabled control. Enabling it again does not bring the focus back.
void SGuiBase::Enable(bool on) {
    if (enabled == on) return;
    enabled = on;
    SGui* window = GetWindow();
    if (!on && window && HasFocus()) window->SetFocusControl(nullptr, /*notify=*/true);
    OnMessage(kCtrlEnabled, on ? 1 : 0, 0, nullptr);
}

void SGuiBase::SetText(const char* newText) {
    text = newText;
    OnMessage(kCtrlTextChanged, 0, 0, nullptr);
}

void SGuiBase::GetText(SString& out) const {
    out = text;
}

bool SGuiBase::HasText() const {
    return !text.IsEmpty();
}

void SGuiBase::Draw(SGpu*, const REC2&) {}

int64_t SGuiBase::OnMessage(uint32_t code, WPARAM wParam, LPARAM, XPARAM*) {
    switch (code) {
    case kCtrlMouseLeave:
        if (!tip.IsEmpty()) HideTipAndRedraw();
        break;
    case kCtrlMouseEnter:
        if (tip.IsEmpty()) break;
        if (SGui* window = GetWindow()) window->SetTip(tip.GetText());
        if (visible) Invalidate();
        break;
    case kCtrlFocus:
        // A wParam of 0 is the loss of the focus. SetBlink checks the focus only when it starts,
        // so this is what ends the blinking later; an override has to pass the code on.
        if (wParam == 0 && blinking && GetWindow()) StopBlink();
        break;
    default:
        break;
    }
    return 0;
}

int64_t SGuiBase::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    switch (code) {
    case kCtrlLeftDown:
    case kCtrlLeftUp:
    case kCtrlMiddleDown:
    case kCtrlMiddleUp:
    case kCtrlRightDown:
    case kCtrlRightUp:
        if (!tip.IsEmpty()) HideTipAndRedraw();
        break;
    case kCtrlBarLeftDown:
    case kCtrlBarDragMove:
        // A press that only grabs a thumb answers false, so nothing is announced until the first
        // drag move.
        if (!ScrollBarMouse({mouse.x, mouse.y}, code == kCtrlBarLeftDown)) break;
        // The control hears of the new position before its owner does. The listener is not told,
        // since NotifyOwner is used rather than Notify.
        OnMessage(kCtrlScrolled, 0, 0, nullptr);
        NotifyOwner(kNotifyScrolled, 0, 0, nullptr);
        if (visible) Invalidate();
        break;
    case kCtrlBarDragEnd:
        // Until this reset, ScrollBarMouse treats each further move as part of the drag.
        dragState = kNoDrag;
        break;
    default:
        break;
    }
    return 0;
}

void SGuiBase::HideTipAndRedraw() {
    HideTip();
    if (visible) Invalidate();
}

int64_t SGuiBase::OnNotify(SGuiBase*, uint32_t, WPARAM, LPARAM, XPARAM*) {
    return 0;
}

int64_t SGuiBase::NotifyOwner(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if (!cell || !cell->window) return 0;
    // The page takes precedence: the window hears the notification only when the cell has no page.
    if (cell->page) return cell->page->OnNotify(this, code, wParam, lParam, x);
    return cell->window->OnNotify(this, code, wParam, lParam, x);
}

int64_t SGuiBase::Notify(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    // The owner goes first. For codes from kNotifyControlFirst on the control is still used
    // afterwards, so the owner must not destroy it while handling one.
    int64_t answer = NotifyOwner(code, wParam, lParam, x);
    if (code >= kNotifyControlFirst)
        (listener ? listener : this)->OnNotify(this, code, wParam, lParam, x);
    return answer;
}

void SGuiBase::SetAlign(uint32_t flags) {
    if (flags == alignment) return;
    uint32_t horizontal = flags & SFont::kAlignHorizontal;
    uint32_t vertical = 0;
    // Bottom wins when both vertical flags are set; with neither, the vertical part is 0.
    if (flags & SFont::kAlignBottom)
        vertical = SFont::kAlignBottom;
    else if (flags & SFont::kAlignMiddle)
        vertical = SFont::kAlignMiddle;
    alignment = horizontal | vertical;
}

void SGuiBase::SetFocus() {
    if (SGui* window = GetWindow()) window->SetFocusControl(this, /*notify=*/true);
}

bool SGuiBase::HasFocus() const {
    if (!GetWindow() || !AppState) return false;
    CRITICAL_LOCK::Guard guard(AppState->gui.lock);
    return AppState->gui.focusControl == this;
}

void SGuiBase::HideTip() {
    if (SGui* window = GetWindow()) window->SetTip("");
}

// Only pointers to the given fonts are kept, so they must outlive their use here. The control's
// own pair is released, so it must not be passed in.
void SGuiBase::SetFonts(SFont* normal, SFont* bold) {
    font = normal;
    boldFont = bold;
    ownFont.Release();
    ownBoldFont.Release();
    if (GetWindow()) OnMessage(kCtrlFontsChanged, 0, 0, nullptr);
}

void SGuiBase::GetCursorPos(VEC2& point) const {
    SGui* window = GetWindow();
    if (!window) return;
    VEC2 mouse;
    platform::GetCursorPos(mouse.x, mouse.y);
    window->ScreenToClient(mouse);
    // With the mouse at client position (130, 50) and the cell at (100, 20), the result is (30,
    // 30).
    point = {mouse.x - cell->rect.x, mouse.y - cell->rect.y};
}

// A capture the application window already holds is left alone, so the control that took it first
// keeps it. With several buttons held, left goes before right and right before middle.
void SGuiBase::CaptureMouse() {
    SGui* window = GetWindow();
    SWndApp* application = AppState ? AppState->applicationWindow.get() : nullptr;
    if (!window || !window->handle || !application || !application->GetHandle() ||
        platform::GetCapture() == application->GetHandle())
        return;
    int button = 0;
    if (platform::GetAsyncKeyState(VK_LBUTTON) < 0)
        button = SWndApp::kButtonLeft;
    else if (platform::GetAsyncKeyState(VK_RBUTTON) < 0)
        button = SWndApp::kButtonRight;
    else if (platform::GetAsyncKeyState(VK_MBUTTON) < 0)
        button = SWndApp::kButtonMiddle;
    // Without a held button no release would follow to end the capture.
    if (!button) return;
    application->captureWindow = window->handle;
    application->capturedControl = this;
    application->captureButton = button;
    platform::SetCapture(application->GetHandle());
}

void SGuiBase::Invalidate() {
    SGui* window = GetWindow();
    if (visible && window) window->Invalidate();
}

// An owned surface is released before the new one is stored, so the control's own surface must not
// be passed back in.
SSurface* SGuiBase::SetSurface(SSurface* surface) {
    SSurface* previous = imageOwned ? nullptr : image;
    ReleaseOwnedImage();
    image = surface;
    imageOwned = false;
    return previous;
}

SSurface* SGuiBase::SetImage(SImage* picture) {
    if (!picture) return SetSurface(nullptr);
    SGpu* gpu = GetGpu();
    return ReplaceImage(gpu ? gpu->CreateSurface(picture) : nullptr);
}

SSurface* SGuiBase::SetImageCopy(SImage* picture) {
    SGpu* gpu = GetGpu();
    return ReplaceImage(gpu ? gpu->CreateSurfaceCopy(picture) : nullptr);
}

SSurface* SGuiBase::SetImageResource(int resourceId) {
    SGpu* gpu = GetGpu();
    return ReplaceImage(LoadScaledResource(gpu, resourceId));
}

SSurface* SGuiBase::LoadImage(SStream* stream) {
    SGpu* gpu = GetGpu();
    return ReplaceImage(gpu ? gpu->LoadSurface(stream) : nullptr);
}

// The caller has already tried to make the new surface when the old one goes. A null result still
// drops the old picture, and the ownership flag then stays false.
SSurface* SGuiBase::ReplaceImage(SSurface* made) {
    SSurface* previous = imageOwned ? nullptr : image;
    ReleaseOwnedImage();
    image = made;
    imageOwned = made != nullptr;
    return previous;
}

void SGuiBase::ReleaseOwnedImage() {
    if (!imageOwned) return;
    // The surface goes back to the drawing context of the current window, so it must be released
    // before the control moves to another window.
    if (SGpu* gpu = GetGpu()) gpu->ReleaseSurface(image);
    image = nullptr;
    imageOwned = false;
}

SGui* SGuiBase::GetWindow() const {
    return cell ? cell->window : nullptr;
}

SGpu* SGuiBase::GetGpu() const {
    SGui* window = GetWindow();
    return window ? &window->gpu : nullptr;
}

void SGuiBase::ResetBlink() {
    StopBlink();
    caretRect = {};
    caretPhase = 0;
    caretColor = kNoColor;
    blinking = false;
}

void SGuiBase::SetBlink(bool on) {
    SGui* window = GetWindow();
    if (on == blinking || !window) return;
    if (!on) {
        StopBlink();
        return;
    }
    if (!HasFocus()) return;
    blinking = true;
    // One timer serves the whole window. When another control was blinking, this one takes its
    // place and the timer runs on without a restart.
    const bool running = window->blinkControl != nullptr;
    window->blinkControl = this;
    if (!running) platform::SetTimer(window->handle, kCaretTimer, kCaretPeriod);
}

void SGuiBase::StopBlink() {
    blinking = false;
    SGui* window = GetWindow();
    // The timer may be running for another control by now; killing it here would freeze that
    // control's caret.
    if (!window || window->blinkControl != this) return;
    window->blinkControl = nullptr;
    platform::KillTimer(window->handle, kCaretTimer);
}
