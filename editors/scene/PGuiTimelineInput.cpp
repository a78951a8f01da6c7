/*
 * Turns window messages, keys, wheel and mouse presses into changes of the timeline's time, scroll
 * position, selection and records. OnMessage and OnMouse sort the input and then pass it on to the
 * base class; presses go through HitTest, and what they hit decides between a drag, a new record
 * and a request to the host. Playback is driven by a timer but measured by the clock, with
 * playing, playPosition and playClock as its state. Edits made here are reported with
 * host->SetModified.
 */
#include <algorithm>
#include <cmath>

#include "core/time/Clock.h"
#include "editors/scene/PGuiTimeline.h"
#include "gui/core/GUIWM.h"
#include "gui/core/SFramework.h"
#include "gui/core/SGui.h"
#include "platform/MessageLoop.h"
#include "platform/Messages.h"
#include "scene/PTimelineHost.h"

namespace {
constexpr uint32_t kPlaybackPeriod = 10;
constexpr int kSmallStep = 1;
constexpr int kLargeStep = 10;
constexpr int kWheelStep = 10;
constexpr int kVisibleMargin = 2;
constexpr double kTenthsPerSecond = 10.0;
} // namespace

int64_t PGuiTimeline::OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) {
    switch (code) {
    case kCtrlKeyDown:
        OnKey(int(wParam));
        break;
    case kCtrlMouseLeave:
        Invalidate();
        break;
    case kCtrlWheel:
        OnWheel(wParam != 0);
        break;
    case kCtrlTimer:
        OnPlaybackStep();
        break;
    case kCtrlLaidOut:
        UpdateViewSize();
        break;
    case kCtrlScrolled:
        scrollTenths = scroll.x;
        break;
    default:
        break;
    }
    return SGuiBase::OnMessage(code, wParam, lParam, x);
}

int64_t PGuiTimeline::OnMouse(uint32_t code, const GUIMOUSE& mouse) {
    if (code == kCtrlLeftDown) {
        if (SGui* owner = GetWindow()) owner->SetFocusControl(this, /*notify=*/true);
        // Stopped before the press is handled, so that no playback step moves the time while the
        // press or its drag does.
        if (playing) StopPlayback();
        OnLeftDown(mouse.x, mouse.y);
    } else if (code == kCtrlLeftDoubleClick) {
        OnDoubleClick(mouse.x, mouse.y);
    } else if (code == kCtrlRightClick) {
        OnRightClick(mouse.x, mouse.y, VEC2{mouse.screenX, mouse.screenY});
    } else if (code == kCtrlMouseMove) {
        UpdateCursor(mouse.x, mouse.y);
    }
    // The bar's thumb starts from where the view is.
    SyncScrollBar();
    return SGuiBase::OnMouse(code, mouse);
}

void PGuiTimeline::OnKey(int key) {
    const uint32_t modifiers = GetKeyModifiers();
    const bool shift = (modifiers & kModifierShift) != 0;
    const bool ctrl = (modifiers & kModifierCtrl) != 0;
    if ((modifiers & kModifierAlt) != 0 || !IsOpen()) return;
    const int step = shift ? kLargeStep : kSmallStep;
    if (key == VK_SPACE && !shift && !ctrl) {
        if (playing)
            StopPlayback();
        else
            StartPlayback();
    } else if (key == VK_LEFT) {
        // The Shift key only picks the step size; it is Ctrl that goes in as the parameter named
        // shift, which moves records along with the time.
        StepTime(-step, ctrl);
    } else if (key == VK_RIGHT) {
        StepTime(step, ctrl);
    } else if (key == VK_DELETE && !shift && !ctrl && selectedScript) {
        RemoveScript(selectedScript);
        host->SetModified();
        Invalidate();
    }
}

void PGuiTimeline::StepTime(int step, bool shift) {
    // A step that would leave the range is refused, not shortened: at time 5 a large step left
    // gives -5 and nothing moves.
    const int target = currentTime + step;
    if (target < 0 || target > kMaxTime) return;
    if (shift) {
        // When the records cannot be shifted the current time stays too, so the two never part.
        if (!ShiftTime(currentTime, step)) return;
        host->SetModified();
    }
    SetTime(target);
    EnsureTimeVisible();
    Invalidate();
}

int64_t PGuiTimeline::GetMaxScroll() const {
    return std::max<int64_t>(0, kMaxTime - viewWidth / kTenthPixels);
}

// Scrolls just far enough to keep kVisibleMargin tenths between the current time and the nearer
// border. With a width of 100, scroll 0 and time 120, 120 exceeds 98 and the scroll becomes 120 +
// 2 - 100 = 22. The final clamp gives up the margin at either end of the timeline.
void PGuiTimeline::EnsureTimeVisible() {
    const int64_t width = viewWidth / kTenthPixels;
    if (currentTime < scrollTenths + kVisibleMargin)
        scrollTenths = currentTime - kVisibleMargin;
    else if (currentTime > scrollTenths + width - kVisibleMargin)
        scrollTenths = currentTime + kVisibleMargin - width;
    scrollTenths = std::clamp<int64_t>(scrollTenths, 0, GetMaxScroll());
}

void PGuiTimeline::OnWheel(bool towardUser) {
    const uint32_t modifiers = GetKeyModifiers();
    const int step = towardUser ? kWheelStep : -kWheelStep;
    // The modifiers are compared as a whole: the wheel scrolls with none held and shifts records
    // from time 0 with Ctrl alone.
    if (modifiers == 0) {
        scrollTenths = std::clamp<int64_t>(scrollTenths + step, 0, GetMaxScroll());
    } else if (modifiers == kModifierCtrl && IsOpen()) {
        if (ShiftTime(0, step)) {
            // The time has not changed, but what lies at it may have, so it is applied again.
            SetTime(currentTime);
            host->SetModified();
        }
    }
    Invalidate();
}

void PGuiTimeline::StartPlayback() {
    playing = true;
    // Kept in seconds with its fraction, so the part cut off when rounding to tenths is not lost
    // between steps.
    playPosition = currentTime / kTenthsPerSecond;
    playClock = GetTime();
    if (SGui* owner = GetWindow(); owner && owner->handle)
        platform::SetTimer(owner->handle, serial + kTimerBase, kPlaybackPeriod);
}

void PGuiTimeline::StopPlayback() {
    // KillTimer needs the same id that StartPlayback used, and playing must still be set here, so
    // the flag is cleared last.
    if (SGui* owner = GetWindow(); playing && owner && owner->handle)
        platform::KillTimer(owner->handle, serial + kTimerBase);
    playing = false;
}

void PGuiTimeline::OnPlaybackStep() {
    if (!playing) return;
    const float now = GetTime();
    playPosition += now - playClock;
    playClock = now;
    // The elapsed time comes from the clock, so late or missing timer messages do not slow
    // playback. A position of 1.25 s gives 12 tenths and 1.31 s gives 13; SetTime runs only when
    // that number changes.
    const double tenths = std::trunc(playPosition * kTenthsPerSecond);
    const int time = int(std::min<double>(tenths, kMaxTime));
    if (time != currentTime) {
        SetTime(time);
        if (currentTime >= kMaxTime) StopPlayback();
    }
    Invalidate();
}

void PGuiTimeline::SelectScript(_SCRIPT* script) {
    selectedScript = script;
    // The host gets a pointer into the record itself, or null when nothing is selected.
    host->ShowScript(script ? &script->script : nullptr);
}

void PGuiTimeline::OnLeftDown(int x, int y) {
    if (!IsOpen()) return;
    const _HIT hit = HitTest(x, y);
    switch (hit.kind) {
    case kHitRuler:
        SetTime(hit.time);
        RunDrag(BeginDrag(hit, x));
        break;
    case kHitShot:
        if (hit.shot)
            RunDrag(BeginDrag(hit, x));
        else
            host->PickShot(nullptr, hit.time);
        break;
    case kHitCut:
        OnTransitionPress(hit, x, y);
        break;
    case kHitScript:
        if (hit.script) {
            // A script already selected is not shown again, so pressing it to drag it leaves the
            // script panel alone.
            if (hit.script != selectedScript) SelectScript(hit.script);
            RunDrag(BeginDrag(hit, x));
        } else if (hit.time >= 0 && hit.time <= kMaxTime) {
            SelectScript(AddScript(hit.time, SString()));
            host->SetModified();
        }
        break;
    case kHitTitle:
        if (hit.title) RunDrag(BeginDrag(hit, x));
        break;
    default:
        break;
    }
    Invalidate();
}

// Ends and points drag; the curve takes a new point, dragged at once; off the
// transitions a press near a joint adds one.
void PGuiTimeline::OnTransitionPress(const _HIT& hit, int x, int y) {
    if (!hit.cut) {
        AddTransitionAt(x);
        return;
    }
    if (hit.edge != 0 || hit.point >= 0) {
        RunDrag(BeginDrag(hit, x));
    } else if (hit.onCurve && AddCurvePoint(hit.cut, x, y)) {
        // The earlier hit was taken before the point existed, so the place is tested again to find
        // the point to drag.
        const _HIT added = HitTest(x, y);
        if (added.point >= 0) RunDrag(BeginDrag(added, x));
    }
}

void PGuiTimeline::OnDoubleClick(int x, int y) {
    if (!IsOpen()) return;
    const _HIT hit = HitTest(x, y);
    if (hit.kind == kHitShot && hit.shot) {
        host->SelectShotItem(hit.shot->id);
        SetTime(hit.shot->time);
        // A shot without a picture has lost its item: offer another.
        if (!HasShotImage(hit.shot->id)) host->PickShot(hit.shot, currentTime);
    } else if (hit.kind == kHitScript && selectedScript) {
        SetTime(selectedScript->time);
    } else if (hit.kind == kHitTitle && hit.title) {
        SetTime(hit.title->time);
    }
    Invalidate();
}
