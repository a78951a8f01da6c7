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
    playback.Start(frameCount, values);
    drawingEffect = effect;
    SGui* gui = GetWindow();
    if (!gui || !gui->handle || values.period <= 0) return;
    timerRunning = platform::SetTimer(gui->handle, serial + kTimerBase, uint32_t(values.period));
}

void PPageObject::_PPreview::StopTimer() {
    SGui* gui = GetWindow();
    if (timerRunning && gui && gui->handle) platform::KillTimer(gui->handle, serial + kTimerBase);
    timerRunning = false;
}

void PPageObject::_PPreview::StepAnimation() {
    const int frame = playback.Step();
    if (frame >= 0 && owner) owner->ShowFrameAt(frame);
}

bool PPageObject::_PPreview::GetCursorInImage(int point[2]) const {
    VEC2 cursor;
    GetCursorPos(cursor);
    point[0] = cursor.x;
    point[1] = cursor.y;
    return owner && owner->MapIntoPicture(point);
}

int64_t PPageObject::_PPreview::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlTimer:
        StepAnimation();
        if (visible) Invalidate();
        break;
    case kCtrlCapturedMove:
    case kCtrlCapturedRelease:
    case kCtrlCaptureLost: {
        int point[2] = {};
        if (owner && GetCursorInImage(point)) owner->DragSubFrame(point);
        if (visible) Invalidate();
        break;
    }
    default:
        break;
    }
    return SGuiText::OnMessage(code, wParam, lParam, x);
}
