/*
 * Turns presses and pointer moves on the timeline into edits of shots, titles, scripts,
 * transitions and curve points. BeginDrag stores what a press hit in a _DRAG; StepDrag then runs
 * the matching step at each move and calls OnEdited when that step reports a change. Steps derive
 * a wanted time from the pointer, limit it by neighbouring items and keep the time-keyed maps in
 * line with new start times. A _DRAG holds plain pointers, so its items must outlive it; HoldsShot
 * and HoldsTitle tell whether the model still owns one. Transitions and curve points are added by
 * a single press, outside a drag.
 */
#include <algorithm>
#include <limits>

#include "scene/PTimelineHost.h"
#include "scene/PTimelineModel.h"

namespace {
// A transition is added by a press this close to a joint, in pixels.
constexpr int kJointReach = 10;
// Inner control points keep this much from their neighbours; a point goes
// only into a gap wider than this.
constexpr float kPointGap = 0.1f;
constexpr float kInsertGap = 0.19f;

int ClampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()));
}

// Where a dragged span of a length goes for a wanted start: there inside the
// room [lo, hi]; else at the nearest end of the room, unless the wanted place
// is free, where it jumps (the caller then measures the new room).
int64_t PlaceSpan(int64_t wanted, const PTimelineModel::_DRAG& drag, bool freeThere, bool& jumped) {
    // With room [100, 200] and length 30, a wanted start of 150 is kept. For 250 the result is 250
    // with jumped set if the span there is free, else 170, the last start that still ends at 200.
    // A start below zero never jumps.
    jumped = false;
    if (drag.lo <= wanted && wanted + drag.length <= drag.hi) return wanted;
    if (wanted >= 0 && freeThere) {
        jumped = true;
        return wanted;
    }
    return wanted < drag.lo ? drag.lo : drag.hi - drag.length;
}
} // namespace

// Pixels count from the left side of the view and the present scroll position is added, so the
// same pixel means a later time once the view has scrolled on during a drag.
int PTimelineModel::TimeAtPixel(int64_t pixels) const {
    return ClampToInt(scrollTenths + RoundToTenths(pixels));
}

float PTimelineModel::CurveXAt(const _CUT& cut, int x) const {
    const double span = (double(cut.durationA) + cut.durationB) * kTenthPixels;
    // A transition without length has no inside to measure, and dividing by its span must be
    // avoided.
    if (!(span > 0)) return 0.0f;
    // Share of the way through the transition: 0 at its left pixel, 1 at its right one. A pointer
    // beyond either side is held at that end.
    const double at = (double(x) + double(scrollTenths - cut.GetStart()) * kTenthPixels) / span;
    return float(std::clamp(at, 0.0, 1.0));
}

// Inverse of PointY: kChannelTop gives 1 and kChannelTop + kChannelRange gives 0, because pixels
// grow downwards while curve values grow upwards.
float PTimelineModel::CurveYAt(int y) {
    return 1.0f - std::clamp(float(y - kChannelTop) / kChannelRange, 0.0f, 1.0f);
}

void PTimelineModel::OnEdited() {
    host->ShowTime(currentTime);
    host->SetModified();
}

// Compares addresses and reads nothing through the argument; null gives false.
bool PTimelineModel::HoldsShot(const _SHOT* shot) const {
    return shot && std::any_of(shots.begin(), shots.end(),
                               [shot](const auto& held) { return held.get() == shot; });
}

bool PTimelineModel::HoldsTitle(const _TITLE* title) const {
    return title && std::any_of(titles.begin(), titles.end(),
                                [title](const auto& held) { return held.get() == title; });
}

// Hits that match no case, such as the middle of a transition or an empty place in a row, leave
// the default kind, for which StepDrag does nothing.
PTimelineModel::_DRAG PTimelineModel::BeginDrag(const _HIT& hit, int x) {
    _DRAG drag;
    drag.pressX = x;
    drag.pressTime = hit.time;
    drag.pressScroll = scrollTenths;
    drag.channel = activeChannel;
    if (hit.kind == kHitRuler) {
        drag.kind = kDragRuler;
    } else if (hit.kind == kHitShot && hit.shot) {
        drag.shot = hit.shot;
        // Pixels from the start of the shot to the pointer. Steps subtract this from the pointer,
        // so the shot does not leap to the cursor on the first move.
        drag.grab = x + (scrollTenths - hit.shot->time) * kTenthPixels;
        if (hit.boundary) {
            drag.kind = kDragJoint;
        } else if (hit.edge < 0) {
            drag.kind = kDragShotLeft;
        } else if (hit.edge > 0) {
            drag.kind = kDragShotRight;
            // StepShotRight looks for the next shot after this time. The shot's own start is
            // needed here, since the time under the pointer may already be at or past the start of
            // an adjoining shot.
            drag.pressTime = hit.shot->time;
        } else {
            drag.kind = kDragChain;
            // Shots joined by transitions move as one, whichever of them was pressed. Grab, length
            // and room are therefore measured for the whole chain, from the start of its first
            // shot to the end of its last.
            drag.shot = hit.shot->FirstOfChain();
            const _SHOT* last = hit.shot->LastOfChain();
            drag.length = last->GetEnd() - drag.shot->time;
            drag.grab = x + (scrollTenths - drag.shot->time) * kTenthPixels;
            drag.lo = PrevShotEnd(drag.shot);
            drag.hi = NextShotStart(last->time);
        }
    } else if (hit.kind == kHitCut && hit.cut) {
        drag.cut = hit.cut;
        drag.point = hit.point;
        if (hit.point >= 0)
            drag.kind = kDragPoint;
        else if (hit.edge != 0)
            drag.kind = hit.edge < 0 ? kDragCutLeft : kDragCutRight;
    } else if (hit.kind == kHitScript && hit.script) {
        drag.kind = kDragScript;
        drag.script = hit.script;
        drag.pressTime = hit.script->time;
    } else if (hit.kind == kHitTitle && hit.title) {
        drag.title = hit.title;
        drag.grab = x + (scrollTenths - hit.title->time) * kTenthPixels;
        drag.pressTime = hit.title->time;
        if (hit.edge != 0) {
            drag.kind = hit.edge < 0 ? kDragTitleLeft : kDragTitleRight;
        } else {
            drag.kind = kDragTitle;
            drag.length = hit.title->duration;
            drag.lo = PrevTitleEnd(hit.title);
            drag.hi = NextTitleStart(hit.title->time);
        }
    }
    return drag;
}

// The ruler returns false because StepRuler informs the host by itself. For the other kinds
// OnEdited runs only after a real change, so a move within the same tenth does not mark the
// project as modified.
bool PTimelineModel::StepDrag(_DRAG& drag, int x, int y, bool ctrl, bool alt) {
    bool changed = false;
    switch (drag.kind) {
    case kDragRuler:
        StepRuler(x, ctrl && !alt);
        return false;
    case kDragChain:
        changed = StepChain(drag, x);
        break;
    case kDragShotLeft:
        changed = StepShotLeft(drag, x);
        break;
    case kDragShotRight:
        changed = StepShotRight(drag, x);
        break;
    case kDragJoint:
        changed = StepJoint(drag, x);
        break;
    case kDragCutLeft:
    case kDragCutRight:
        changed = StepCut(drag, x);
        break;
    case kDragPoint:
        changed = StepPoint(drag, x, y);
        break;
    case kDragScript:
        changed = StepScript(drag, x);
        break;
    case kDragTitle:
        changed = StepTitle(drag, x);
        break;
    case kDragTitleLeft:
    case kDragTitleRight:
        changed = StepTitleEnd(drag, x);
        break;
    default:
        break;
    }
    if (changed) OnEdited();
    return changed;
}

// The content after the cursor travels with it when shifting.
void PTimelineModel::StepRuler(int x, bool shift) {
    const int time = TimeAtPixel(x);
    if (!shift) {
        SetTime(time);
        return;
    }
    int applied = 0;
    // ShiftTime may apply less than was asked, so the cursor follows the applied amount. With the
    // cursor at 100, a pointer at 60, earlier content ending at 80 and later content starting at
    // 100, both content and cursor move by -20.
    if (time == currentTime || !ShiftTime(currentTime, time - currentTime, &applied)) return;
    SetTime(ClampToInt(int64_t(currentTime) + applied));
    host->SetModified();
}

bool PTimelineModel::StepChain(_DRAG& drag, int x) {
    const int64_t wanted = TimeAtPixel(int64_t(x) - drag.grab);
    bool jumped = false;
    // The scan over all shots is made only when the chain would leave its known room. The chain
    // itself is among the scanned shots, so a place overlapping its present one counts as taken.
    const bool outside = wanted < drag.lo || wanted + drag.length > drag.hi;
    const int64_t start =
        PlaceSpan(wanted, drag, outside && IsShotSpanFree(wanted, drag.length), jumped);
    if (start == drag.shot->time) return false;
    MoveChain(drag.shot, ClampToInt(start));
    // After a jump the chain has other neighbours, and the old limits would pull it back at the
    // next move.
    if (jumped) {
        drag.lo = PrevShotEnd(drag.shot);
        drag.hi = NextShotStart(drag.shot->LastOfChain()->time);
    }
    return true;
}

bool PTimelineModel::StepTitle(_DRAG& drag, int x) {
    const int64_t wanted = TimeAtPixel(int64_t(x) - drag.grab);
    bool jumped = false;
    const bool outside = wanted < drag.lo || wanted + drag.length > drag.hi;
    const int64_t start =
        PlaceSpan(wanted, drag, outside && IsTitleSpanFree(wanted, drag.length), jumped);
    if (start == drag.title->time) return false;
    MoveTitle(drag.title, ClampToInt(start));
    if (jumped) {
        drag.lo = PrevTitleEnd(drag.title);
        drag.hi = NextTitleStart(drag.title->time);
    }
    SetTime(currentTime);
    return true;
}

// The old time is the key to erase, so it must be used before it is overwritten. A map's emplace
// keeps an entry already present at the new time.
void PTimelineModel::ReKeyShot(_SHOT* shot, int time) {
    EraseKey(shotTimes, shot->time, shot);
    shot->time = time;
    shotTimes.emplace(time, shot);
}

bool PTimelineModel::StepShotLeft(_DRAG& drag, int x) {
    _SHOT* shot = drag.shot;
    const int64_t end = shot->GetEnd();
    // The end stays put, so the start may go up to one tenth before it and down to the end of the
    // previous shot. The new duration is what remains between start and end.
    const int64_t start = std::max<int64_t>(
        std::min<int64_t>(TimeAtPixel(int64_t(x) - drag.grab), end - 1), PrevShotEnd(shot));
    if (start == shot->time) return false;
    ReKeyShot(shot, ClampToInt(start));
    shot->duration = ClampToInt(end - start);
    // A transition cannot take more of the shot than is left of it.
    if (shot->cut.IsLive()) shot->cut.durationA = std::min(shot->cut.durationA, shot->duration);
    return true;
}

bool PTimelineModel::StepShotRight(_DRAG& drag, int x) {
    _SHOT* shot = drag.shot;
    // For a shot at 50 with the next at 90, a pointer at 100 wants 50 but gets the room of 40; a
    // pointer at 45 wants -5 and gets the minimum of 1.
    const int64_t room = NextShotStart(drag.pressTime) - shot->time;
    const int64_t wanted = int64_t(TimeAtPixel(x)) - shot->time;
    const int duration = ClampToInt(std::max<int64_t>(std::min(wanted, room), 1));
    if (duration == shot->duration) return false;
    shot->duration = duration;
    if (_CUT* in = shot->incoming; in && in->IsLive())
        in->durationB = std::min(in->durationB, duration);
    return true;
}

// Moves the border between two joined shots while the outer ends stay. With a at 0 to 50 and b at
// 50 to 120, a joint at 70 makes a last 70 and b start at 70 and last 50. A joint that would leave
// either shot without length is ignored, not clamped.
bool PTimelineModel::StepJoint(_DRAG& drag, int x) {
    _SHOT* a = drag.shot;
    if (!a->cut.IsLive()) return false;
    _SHOT* b = a->cut.to;
    const int64_t joint = TimeAtPixel(x);
    if (joint <= a->time || joint >= b->GetEnd()) return false;
    const int64_t moved = joint - a->GetEnd();
    if (moved == 0) return false;
    a->duration = ClampToInt(joint - a->time);
    ReKeyShot(b, ClampToInt(b->time + moved));
    b->duration = ClampToInt(b->duration - moved);
    a->cut.durationA = std::min(a->cut.durationA, a->duration);
    a->cut.durationB = std::min(a->cut.durationB, b->duration);
    // Transitions at the far ends of both shots may now overlap the one at the joint. The map runs
    // in time order, so an earlier transition is settled before the next one measures itself
    // against it.
    for (const auto& [time, shot] : shotTimes)
        shot->cut.ClampDurations();
    return true;
}

bool PTimelineModel::StepCut(_DRAG& drag, int x) {
    _CUT* cut = drag.cut;
    if (!cut->IsLive()) return false;
    const int64_t at = TimeAtPixel(x);
    const int32_t oldA = cut->durationA;
    const int32_t oldB = cut->durationB;
    // Both sides are measured from the start of the second shot. Dragging the left end past that
    // point gives a negative length, which ClampDurations raises to 1.
    if (drag.kind == kDragCutLeft)
        cut->durationA = ClampToInt(cut->to->time - at);
    else
        cut->durationB = ClampToInt(at - cut->to->time);
    cut->ClampDurations();
    return cut->durationA != oldA || cut->durationB != oldB;
}

bool PTimelineModel::StepPoint(_DRAG& drag, int x, int y) {
    _CUT* cut = drag.cut;
    SCurve& curve = cut->curves[size_t(drag.channel)];
    const int count = curve.points.GetCount();
    if (drag.point < 0 || drag.point >= count) return false;
    // A copy, because point below refers to the element itself and the old values are needed to
    // detect a change.
    const VEC2F before = curve.points[drag.point];
    VEC2F& point = curve.points[drag.point];
    // The first and last points move only up and down. An inner point between neighbours at 0.2
    // and 0.6 is held within 0.3 to 0.5, so the points stay in order.
    if (drag.point > 0 && drag.point < count - 1) {
        const float g = CurveXAt(*cut, x);
        const float least = curve.points[drag.point - 1].x + kPointGap;
        point.x = g < least ? least : std::min(curve.points[drag.point + 1].x - kPointGap, g);
    }
    point.y = CurveYAt(y);
    if (point.x == before.x && point.y == before.y) return false;
    curve.Compute();
    if (linkChannels) cut->LinkCurves();
    return true;
}

bool PTimelineModel::StepScript(_DRAG& drag, int x) {
    // Uses the scroll position at the press, while TimeAtPixel adds the present one. If the view
    // scrolls by 30 under a still pointer, the script moves 30 tenths along.
    const int64_t pixels =
        (int64_t(drag.pressTime) - drag.pressScroll) * kTenthPixels + x - drag.pressX;
    const int time = int(std::clamp<int64_t>(TimeAtPixel(pixels), 0, kMaxTime));
    return MoveScript(drag.script, time);
}

bool PTimelineModel::StepTitleEnd(_DRAG& drag, int x) {
    _TITLE* title = drag.title;
    if (drag.kind == kDragTitleLeft) {
        // Read before MoveTitle changes the start, since the end must stay where it was while the
        // duration is worked out again.
        const int64_t end = title->GetEnd();
        const int64_t start = std::max<int64_t>(
            std::min<int64_t>(TimeAtPixel(int64_t(x) - drag.grab), end - 1), PrevTitleEnd(title));
        if (start == title->time) return false;
        MoveTitle(title, ClampToInt(start));
        title->duration = ClampToInt(end - start);
    } else {
        const int64_t room = NextTitleStart(drag.pressTime) - title->time;
        const int64_t wanted = int64_t(TimeAtPixel(x)) - title->time;
        const int duration = ClampToInt(std::max<int64_t>(std::min(wanted, room), 1));
        if (duration == title->duration) return false;
        title->duration = duration;
    }
    SetTime(currentTime);
    return true;
}

bool PTimelineModel::AddCurvePoint(_CUT* cut, int x, int y) {
    if (!cut || !cut->IsLive()) return false;
    SCurve& curve = cut->curves[size_t(activeChannel)];
    float g = CurveXAt(*cut, x);
    const int count = curve.points.GetCount();
    int i = 0;
    // Finds the first point to the right of the press. The new point must lie between two existing
    // ones, so nothing is added before the first or after the last.
    while (i < count && !(curve.points[i].x > g))
        i++;
    if (i <= 0 || i >= count || !(curve.points[i].x - curve.points[i - 1].x > kInsertGap))
        return false;
    // A press at 0.03 between points at 0 and 1 puts the point at 0.1.
    if (g - curve.points[i - 1].x < kPointGap) g = curve.points[i - 1].x + kPointGap;
    curve.points.Insert(VEC2F{g, CurveYAt(y)}, i);
    // The curve is computed before linking because LinkCurves copies the control arrays along with
    // the points and computes nothing itself.
    curve.Compute();
    if (linkChannels) cut->LinkCurves();
    OnEdited();
    return true;
}

bool PTimelineModel::RemoveCurvePoint(_CUT* cut, int point) {
    if (!cut || !cut->IsLive()) return false;
    SCurve& curve = cut->curves[size_t(activeChannel)];
    if (point < 0 || point >= curve.points.GetCount()) return false;
    curve.RemovePoint(point);
    curve.Compute();
    if (linkChannels) cut->LinkCurves();
    OnEdited();
    return true;
}

// A joint takes a transition only when neither shot has one there already.
bool PTimelineModel::AddTransitionAt(int x) {
    _SHOT* shot = ShotAtX(x);
    if (!shot) return false;
    const int64_t left = TimeToX(shot->time);
    const int64_t right = TimeToX(shot->GetEnd());
    auto endsAtItsEnd = [](const _SHOT* s) {
        return s->incoming && s->incoming->IsLive() && s->incoming->GetEnd() == s->GetEnd();
    };
    auto startsAtItsStart = [](const _SHOT* s) {
        return s->cut.IsLive() && s->cut.GetStart() == s->time;
    };
    _SHOT* from = nullptr;
    _SHOT* to = nullptr;
    // In a narrow shot both ends are in reach and the start is preferred: for one at pixels 100 to
    // 115, a press at 108 takes the joint at its start and one at 112 the joint at its end.
    if (x > left + kJointReach) {
        if (x < right - kJointReach) return false;
        from = shot;
        to = NextAdjacentShot(shot);
    } else {
        from = PrevAdjacentShot(shot);
        to = shot;
    }
    // A transition needs at least one tenth on either side, so a shot already covered up to this
    // joint by its other transition has no room for one.
    if (!from || !to || from->cut.IsLive() || endsAtItsEnd(from) || startsAtItsStart(to) ||
        (to->incoming && to->incoming->IsLive()))
        return false;
    if (!from->AddTransition(to)) return false;
    OnEdited();
    return true;
}
