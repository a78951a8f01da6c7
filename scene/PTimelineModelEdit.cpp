/*
 * Keeps the timeline's records and their lookup maps consistent while items are moved, shifted or
 * joined by transitions. The vectors own the records and the maps find neighbours by start time,
 * so a changed time has to be re-keyed, singly in the move functions or by RebuildMaps after a
 * shift. A transition lives in the earlier shot and the later one points back to it through
 * incoming; following these links gives the chain that moves as one. ClampDurations keeps each
 * side of a transition within its shot and off the neighbouring transition where there is room.
 * Spans are half-open, so items may touch without overlapping.
 */
#include <algorithm>
#include <limits>

#include "scene/PTimelineModel.h"

namespace {
// Length wanted on each side of the cut; ClampDurations shortens it in shots too short to hold it.
constexpr int kTransitionTenths = 10;

int ClampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()));
}

// The last entry of the map starting before the time, or null.
template <class T> T* LastBefore(const std::map<int, T*>& map, int64_t time) {
    if (time <= std::numeric_limits<int>::min()) return nullptr;
    // lower_bound gives the first key at or after the time, so the entry before it is the wanted
    // one. A time above the int range lies past every key, and the clamped value would miss an
    // entry at the maximum itself.
    auto found = map.lower_bound(ClampToInt(time));
    if (time > std::numeric_limits<int>::max()) found = map.end();
    return found == map.begin() ? nullptr : std::prev(found)->second;
}

// The first entry of the map starting after the time, or null.
template <class T> T* FirstAfter(const std::map<int, T*>& map, int64_t time) {
    if (time >= std::numeric_limits<int>::max()) return nullptr;
    // An entry at exactly this time is skipped, so passing an item's own start finds the item
    // after it.
    auto found = map.upper_bound(ClampToInt(time));
    if (time < std::numeric_limits<int>::min()) found = map.begin();
    return found == map.end() ? nullptr : found->second;
}

// The span [start, start + length) touches none of the records.
template <class T>
bool IsSpanFree(const std::vector<std::unique_ptr<T>>& records, int64_t start, int64_t length) {
    // Against a record at 10 to 20, a span of 20 to 30 is free, as the ends only touch, while 15
    // to 25 is not. The four tests ask whether either end of one lies inside the other.
    const int64_t end = start + length;
    return std::none_of(records.begin(), records.end(), [start, end](const auto& record) {
        const int64_t from = record->time;
        const int64_t to = record->GetEnd();
        return (from <= start && start < to) || (from < end && end < to) ||
               (start <= from && from < end) || (start < to && to < end);
    });
}
} // namespace

void PTimelineModel::_CUT::Reset() {
    exist = false;
    to = nullptr;
    durationA = durationB = 0;
    for (SCurve& curve : curves) {
        curve.points.RemoveAll();
        curve.firstControls.RemoveAll();
        curve.secondControls.RemoveAll();
    }
}

int64_t PTimelineModel::_CUT::GetCutPoint() const {
    return from->GetEnd();
}

// With a target the end is measured from where that shot starts, and without one from the end of
// the first shot. Both agree while the two shots adjoin.
int64_t PTimelineModel::_CUT::GetEnd() const {
    return to ? int64_t(to->time) + durationB : GetCutPoint() + durationB;
}

// Shortens only this transition, not its neighbours. If the first shot lasts 15 and the transition
// into it takes 10 of that, a durationA of 10 would overlap and becomes 5. The second shot is
// treated alike. The minimum of 1 is applied last and so wins even when no room is left.
void PTimelineModel::_CUT::ClampDurations() {
    if (!IsLive()) return;
    durationA = std::min(durationA, from->duration);
    if (const _CUT* before = from->incoming; before && before->GetEnd() > GetCutPoint() - durationA)
        durationA = ClampToInt(int64_t(from->duration) - before->durationB);
    durationA = std::max(durationA, 1);
    durationB = std::min(durationB, to->duration);
    if (const _CUT& after = to->cut;
        after.IsLive() && after.GetStart() < int64_t(to->time) + durationB)
        durationB = ClampToInt(int64_t(to->duration) - after.durationA);
    durationB = std::max(durationB, 1);
}

// Makes Y and zoom follow X exactly, dropping what they held before; light keeps its own curve. X
// must have been computed already, as its control arrays are copied as they are.
void PTimelineModel::_CUT::LinkCurves() {
    for (int channel : {kChannelY, kChannelZoom}) {
        SCurve& curve = curves[size_t(channel)];
        const SCurve& x = curves[kChannelX];
        curve.points.RemoveAll();
        curve.firstControls.RemoveAll();
        curve.secondControls.RemoveAll();
        for (int i = 0; i < x.points.GetCount(); i++)
            curve.points.Add(x.points[i]);
        for (int i = 0; i < x.firstControls.GetCount(); i++)
            curve.firstControls.Add(x.firstControls[i]);
        for (int i = 0; i < x.secondControls.GetCount(); i++)
            curve.secondControls.Add(x.secondControls[i]);
    }
}

// Does not check that the shots adjoin; AddTransitionAt does so by picking next through the
// adjacency lookups.
bool PTimelineModel::_SHOT::AddTransition(_SHOT* next) {
    // A cut kept without a target gives way to the new one.
    if (cut.IsLive() || !next) return false;
    cut.Reset();
    cut.exist = true;
    cut.durationA = cut.durationB = kTransitionTenths;
    // Both links must be set before ClampDurations, which reads the target shot and does nothing
    // for a cut that is not live.
    cut.to = next;
    next->incoming = &cut;
    cut.ClampDurations();
    for (int channel = 0; channel < kChannelCount; channel++) {
        SCurve& curve = cut.curves[size_t(channel)];
        // X, Y and zoom run from 0, the camera of the first shot, to 1, that of the second. Light
        // starts and ends at 1.
        curve.points.Add(VEC2F{0.0f, channel == kChannelLight ? 1.0f : 0.0f});
        curve.points.Add(VEC2F{1.0f, 1.0f});
        curve.Compute();
    }
    return true;
}

PTimelineModel::_SHOT* PTimelineModel::_SHOT::FirstOfChain() {
    _SHOT* shot = this;
    // A chain never loops: each link leads to a shot starting later.
    while (shot->incoming && shot->incoming->IsLive())
        shot = shot->incoming->from;
    return shot;
}

PTimelineModel::_SHOT* PTimelineModel::_SHOT::LastOfChain() {
    _SHOT* shot = this;
    while (shot->cut.IsLive())
        shot = shot->cut.to;
    return shot;
}

int64_t PTimelineModel::PrevShotEnd(const _SHOT* shot) const {
    const _SHOT* before = LastBefore(shotTimes, shot->time);
    return before ? before->GetEnd() : 0;
}

// Takes a time instead of a shot so that a chain can ask from the start of its last shot. Without
// a later shot the room ends at kMaxTime.
int64_t PTimelineModel::NextShotStart(int64_t time) const {
    const _SHOT* after = FirstAfter(shotTimes, time);
    return after ? after->time : kMaxTime;
}

// The end must equal the start exactly; a gap of a single tenth means the shots are not adjacent.
PTimelineModel::_SHOT* PTimelineModel::PrevAdjacentShot(const _SHOT* shot) const {
    _SHOT* before = LastBefore(shotTimes, shot->time);
    return before && before->GetEnd() == shot->time ? before : nullptr;
}

PTimelineModel::_SHOT* PTimelineModel::NextAdjacentShot(const _SHOT* shot) const {
    _SHOT* after = FirstAfter(shotTimes, shot->time);
    return after && after->time == shot->GetEnd() ? after : nullptr;
}

int64_t PTimelineModel::PrevTitleEnd(const _TITLE* title) const {
    const _TITLE* before = LastBefore(titleTimes, title->time);
    return before ? before->GetEnd() : 0;
}

int64_t PTimelineModel::NextTitleStart(int64_t time) const {
    const _TITLE* after = FirstAfter(titleTimes, time);
    return after ? after->time : kMaxTime;
}

// Latest end among items starting before the time; it can lie after the time when an item spans
// it. A script counts as one tenth long. With a script at 30, a title at 10 to 40 and a shot at 20
// to 35, the result is 40.
int64_t PTimelineModel::PrevContentEnd(int time) const {
    const _SCRIPT* script = LastBefore(scriptTimes, time);
    int64_t end = script ? int64_t(script->time) + 1 : 0;
    for (auto title = titleTimes.lower_bound(time); title != titleTimes.begin();) {
        --title;
        if (title->second->GetEnd() > end) {
            end = title->second->GetEnd();
            break;
        }
    }
    for (auto shot = shotTimes.lower_bound(time); shot != shotTimes.begin();) {
        --shot;
        if (shot->second->GetEnd() > end) return shot->second->GetEnd();
    }
    return end;
}

// Items starting exactly at the time count here, unlike in NextShotStart, because ShiftTime moves
// them too.
int64_t PTimelineModel::NextContentStart(int time) const {
    auto script = scriptTimes.lower_bound(time);
    int64_t start =
        script != scriptTimes.end() && script->first < kMaxTime ? script->first : kMaxTime;
    auto title = titleTimes.lower_bound(time);
    if (title != titleTimes.end() && title->first < start) start = title->first;
    auto shot = shotTimes.lower_bound(time);
    if (shot != shotTimes.end() && shot->first < start) start = shot->first;
    return start;
}

bool PTimelineModel::IsShotSpanFree(int64_t start, int64_t length) const {
    return IsSpanFree(shots, start, length);
}

bool PTimelineModel::IsTitleSpanFree(int64_t start, int64_t length) const {
    return IsSpanFree(titles, start, length);
}

bool PTimelineModel::ShiftTime(int at, int delta, int* applied) {
    if (delta == 0) return false;
    const int64_t before = PrevContentEnd(at);
    const int64_t after = NextContentStart(at);
    // Closing a gap stops when the content meets. With earlier content ending at 80 and later
    // content starting at 100, a delta of -40 becomes -20; if they already touch, nothing moves.
    if (after + delta < before) {
        if (before == after) return false;
        delta = ClampToInt(before - after);
    }
    const _SHOT* split = ShotAtX(TimeToX(at));
    // The shot spanning this time would stay while the one its transition leads to moves away, so
    // the shift is refused. A shot starting exactly here moves along with its chain.
    if (split && split->time < at && split->cut.IsLive()) return false;
    if (applied) *applied = delta;
    // Walks the owning vectors because the start times are map keys. The maps are out of date
    // until RebuildMaps runs.
    for (const auto& script : scripts)
        if (script->time >= at) script->time = ClampToInt(int64_t(script->time) + delta);
    for (const auto& title : titles)
        if (title->time >= at) title->time = ClampToInt(int64_t(title->time) + delta);
    for (const auto& shot : shots)
        if (shot->time >= at) shot->time = ClampToInt(int64_t(shot->time) + delta);
    RebuildMaps();
    return true;
}

bool PTimelineModel::MoveScript(_SCRIPT* script, int time) {
    // Each time holds one script at most, so an occupied place refuses the move and the script
    // stays where it was.
    if (time == script->time || scriptTimes.count(time)) return false;
    EraseKey(scriptTimes, script->time, script);
    script->time = time;
    scriptTimes.emplace(time, script);
    return true;
}

// Must be given the first shot of the chain, as only the links forward from it are followed.
void PTimelineModel::MoveChain(_SHOT* first, int start) {
    const int64_t delta = int64_t(start) - first->time;
    std::vector<_SHOT*> chain;
    for (_SHOT* shot = first;; shot = shot->cut.to) {
        chain.push_back(shot);
        if (!shot->cut.IsLive()) break;
    }
    // All keys are removed before any is put back. Moving shots at 0 and 10 by 10 would otherwise
    // find key 10 still held by the second, and the first would be missing from the map.
    for (_SHOT* shot : chain) {
        EraseKey(shotTimes, shot->time, shot);
        EraseKey(shotIds, shot->id, shot);
    }
    for (_SHOT* shot : chain) {
        shot->time = ClampToInt(shot->time + delta);
        shotTimes.emplace(shot->time, shot);
        shotIds.emplace(shot->id, shot);
    }
}

// Checks no overlap; the drag steps pick the place beforehand.
void PTimelineModel::MoveTitle(_TITLE* title, int time) {
    EraseKey(titleTimes, title->time, title);
    title->time = time;
    titleTimes.emplace(time, title);
}
