/*
 * Drives the preview control: a timer message asks playback for the next frame and has the owning
 * page show it, while captured mouse messages become sub-object drags on that page. SetPage has to
 * supply a PPageObject first, as neither path reaches a page without an owner.
 */
#include "editors/object/PPageObjectPreview.h"

#include <cstdlib>

#include "core/time/Random.h"
#include "gui/core/SGui.h"
#include "platform/MessageLoop.h"

PPageObject::_PPreview::_PPreview() : playback(Random32, [] { return uint32_t(std::rand()); }) {}

void PPageObject::_PPreview::SetPage(SGuiPage* page) {
    SGuiText::SetPage(page);
    if (auto* objectPage = dynamic_cast<PPageObject*>(page)) owner = objectPage;
}

void PPageObject::_PPreview::StartAnimation(int frameCount, const ANIM_PLAYBACK& values,
                                            SShader* effect) {
    // Playback and effect are set before the window check, so they are in place even when no timer
    // can be started.
    playback.Start(frameCount, values);
    drawingEffect = effect;
    SGui* gui = GetWindow();
    if (!gui || !gui->handle || values.period <= 0) return;
    timerRunning = platform::SetTimer(gui->handle, serial + kTimerBase, uint32_t(values.period));
}

void PPageObject::_PPreview::StopTimer() {
    SGui* gui = GetWindow();
    // The id has to be built as in StartAnimation. The flag is cleared even when the window is
    // already gone.
    if (timerRunning && gui && gui->handle) platform::KillTimer(gui->handle, serial + kTimerBase);
    timerRunning = false;
}

void PPageObject::_PPreview::StepAnimation() {
    const int frame = playback.Step();
    // A negative frame from playback leaves the shown frame as it is.
    if (frame >= 0 && owner) owner->ShowFrameAt(frame);
}

int64_t PPageObject::_PPreview::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    // The window hands a capture's moves to the control in its own coordinates.
    if (code == kCtrlCapturedMove || code == kCtrlCapturedRelease || code == kCtrlCaptureLost) {
        int point[2] = {mouse.x, mouse.y};
        if (owner && owner->MapIntoPicture(point)) owner->DragSubFrame(point);
        if (visible) Invalidate();
    }
    return SGuiText::OnMouse(code, mouse);
}

int64_t PPageObject::_PPreview::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    if (code == kCtrlTimer) {
        StepAnimation();
        if (visible) Invalidate();
    }
    return SGuiText::OnMessage(code, wParam, lParam, x);
}
