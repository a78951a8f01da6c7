/*
 * Translates between pixels and timeline content, and works out the camera frame to preview at a
 * time. HitTest picks a row by height and lets that row's function find the item and the part of
 * it under the pointer; BeginDrag turns this result into a drag. Within a row the order of the
 * tests decides which part wins where their reaches overlap. GetPreviewFrame finds the shot at a
 * time and, inside a transition, blends the item positions supplied by the host along the
 * transition's curves.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/PTimelineHost.h"
#include "scene/PTimelineModel.h"

namespace {
// Ends of shots, transitions and titles are grabbed this many pixels in; a
// joint of two shots this many either side.
constexpr int kEdgePixels = 4;
// Control points are hit this far; the first and last further across.
constexpr int kPointPixels = 4;
constexpr int kEndPointPixels = 8;

int ClampToInt(double value) {
    // NaN is the one value unequal to itself; it passes through clamp, and converting it to int is
    // undefined.
    if (!(value == value)) return 0;
    return int(std::clamp<double>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

// Place of a shot's item. The position is taken as the centre of the frame, whose height follows
// from the width and the game aspect.
struct CAMERA {
    int x = 0;
    int y = 0;
    int width = 0;
};
} // namespace

// Halves round up from zero onwards, while negative pixels are cut towards zero. Were a tenth 4
// pixels wide, 6 would give 2 and -6 would give -1.
int PTimelineModel::RoundToTenths(int64_t pixels) {
    const int64_t tenths =
        pixels >= 0 ? (pixels + kTenthPixels / 2) / kTenthPixels : pixels / kTenthPixels;
    return int(std::clamp<int64_t>(tenths, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max()));
}

int PTimelineModel::PointX(const VEC2F& point, int64_t left, int64_t right) {
    return ClampToInt(double(point.x) * double(right - left) + double(left));
}

int PTimelineModel::PointY(const VEC2F& point) {
    return ClampToInt((1.0 - double(point.y)) * kChannelRange + kChannelTop);
}

// The right pixel is excluded, so at a joint the pixel belongs to the later shot alone.
PTimelineModel::_SHOT* PTimelineModel::ShotAtX(int64_t x) const {
    for (const auto& shot : shots)
        if (TimeToX(shot->time) <= x && x < TimeToX(shot->GetEnd())) return shot.get();
    return nullptr;
}

PTimelineModel::_TITLE* PTimelineModel::TitleAtX(int64_t x) const {
    for (const auto& title : titles)
        if (TimeToX(title->time) <= x && x < TimeToX(title->GetEnd())) return title.get();
    return nullptr;
}

// Outside the view the default hit is returned. Inside it the kind names the row even when no item
// lies there, so callers must check the item pointer as well.
PTimelineModel::_HIT PTimelineModel::HitTest(int x, int y) const {
    _HIT hit;
    if (x < 0 || y < 0 || x >= viewWidth || y >= viewHeight) return hit;
    hit.time = ClampToInt(double(scrollTenths) + RoundToTenths(x));
    if (y < kRulerBottom) {
        hit.kind = kHitRuler;
    } else if (y < kShotBottom) {
        HitShotRow(hit, x);
    } else if (y < kCutBottom) {
        HitCutRow(hit, x, y);
    } else if (y < kScriptBottom) {
        hit.kind = kHitScript;
        // A script has no width of its own; it is hit where the pointer rounds to its exact time.
        auto found = scriptTimes.find(hit.time);
        hit.script = found != scriptTimes.end() ? found->second : nullptr;
    } else {
        HitTitleRow(hit, x);
    }
    return hit;
}

void PTimelineModel::HitShotRow(_HIT& hit, int x) const {
    hit.kind = kHitShot;
    hit.shot = ShotAtX(x);
    if (!hit.shot) return;
    const int64_t left = TimeToX(hit.shot->time);
    const int64_t right = TimeToX(hit.shot->GetEnd());
    // The joint is tested first, so a live transition's border is not taken for a plain right end.
    // Just after such a joint no edge is set, which makes a press there drag the chain.
    if (hit.shot->cut.IsLive() && right - kEdgePixels <= x && x < right + kEdgePixels)
        hit.boundary = true;
    else if (hit.shot->incoming && hit.shot->incoming->IsLive() && left - kEdgePixels < x &&
             x < left + kEdgePixels)
        return;
    else if (x < left + kEdgePixels)
        hit.edge = -1;
    else if (x >= right - kEdgePixels)
        hit.edge = 1;
}

void PTimelineModel::HitCutRow(_HIT& hit, int x, int y) const {
    hit.kind = kHitCut;
    for (const auto& shot : shots) {
        const _CUT& cut = shot->cut;
        if (cut.IsLive() && TimeToX(cut.GetStart()) <= x && x < TimeToX(cut.GetEnd())) {
            hit.cut = &shot->cut;
            break;
        }
    }
    if (!hit.cut) return;
    const int64_t start = TimeToX(hit.cut->GetStart());
    const int64_t end = TimeToX(hit.cut->GetEnd());
    const SCurve& curve = hit.cut->curves[size_t(activeChannel)];
    const int count = curve.points.GetCount();
    for (int j = 0; j < count; j++) {
        // Points are tested before edges, so the wider reach lets an end point be grabbed a little
        // inside the transition, while other heights at its border still give the edge.
        const int tolerance = j == 0 || j == count - 1 ? kEndPointPixels : kPointPixels;
        const int64_t px = PointX(curve.points[j], start, end);
        if (x < px - tolerance || x > px + tolerance) continue;
        const int py = PointY(curve.points[j]);
        if (py - kPointPixels <= y && y <= py + kPointPixels) hit.point = j;
        // The first point within reach across settles the search even if the height does not
        // match.
        break;
    }
    if (hit.point >= 0) return;
    if (x < start + kEdgePixels) {
        hit.edge = -1;
    } else if (x >= end - kEdgePixels) {
        hit.edge = 1;
    } else {
        const std::vector<int>& column = hit.cut->columns[size_t(activeChannel)];
        // The column list holds one height per pixel from the transition's start, relative to
        // kChannelTop. The bounds are checked as the list may be shorter than the transition is
        // wide.
        const int64_t index = x - start;
        hit.onCurve = index >= 0 && index < int64_t(column.size()) &&
                      std::abs(int64_t(kChannelTop) + column[size_t(index)] - y) <= kPointPixels;
    }
}

// In a title narrower than 8 pixels the two reaches overlap and the left end wins.
void PTimelineModel::HitTitleRow(_HIT& hit, int x) const {
    hit.kind = kHitTitle;
    hit.title = TitleAtX(x);
    if (!hit.title) return;
    if (x < TimeToX(hit.title->time) + kEdgePixels)
        hit.edge = -1;
    else if (x >= TimeToX(hit.title->GetEnd()) - kEdgePixels)
        hit.edge = 1;
}

bool PTimelineModel::GetPreviewFrame(int time, _FRAME& frame) const {
    const _SHOT* shot = nullptr;
    for (const auto& candidate : shots)
        if (candidate->time <= time && time < candidate->GetEnd()) {
            shot = candidate.get();
            break;
        }
    if (!shot) return false;
    const _SHOT* a = shot;
    const _SHOT* b = nullptr;
    // Here a is the shot being left and b the one being entered, on both sides of the cut. The
    // outgoing transition is tested second and so wins if both apply.
    if (const _CUT* in = shot->incoming; in && in->IsLive() && time < in->GetEnd()) {
        a = in->from;
        b = shot;
    }
    if (shot->cut.IsLive() && time >= shot->cut.GetStart()) {
        a = shot;
        b = shot->cut.to;
    }
    // From here on a false result leaves the frame reset, while the return above leaves it
    // untouched.
    frame = _FRAME();
    if (!b) {
        frame.shotId = a->id;
        frame.alone = true;
        return true;
    }
    const _CUT& cut = a->cut;
    // For a transition starting at 90 with 10 tenths on each side, time 95 gives 5 / 20 = 0.25.
    const double span = double(cut.durationA) + double(cut.durationB);
    const float g =
        span > 0 ? float(std::clamp((time - double(cut.GetStart())) / span, 0.0, 1.0)) : 0.0f;
    CAMERA from;
    CAMERA to;
    const bool hasFrom = host->FindShotItem(a->id, from.x, from.y, from.width);
    const bool hasTo = host->FindShotItem(b->id, to.x, to.y, to.width);
    // A shot whose item is gone holds the camera on the other one.
    if (!hasFrom && !hasTo) return false;
    if (!hasFrom) from = to;
    if (!hasTo) to = from;
    const float aspect = host->GetGameAspect();
    // The blended distance is cut towards zero before it is added: from 100 to 205 at a curve
    // value of 0.5 it is 52, giving 152.
    const int cx = ClampToInt(
        from.x + std::trunc((double(to.x) - from.x) * cut.curves[kChannelX].Evaluate(g)));
    const int cy = ClampToInt(
        from.y + std::trunc((double(to.y) - from.y) * cut.curves[kChannelY].Evaluate(g)));
    const int w = ClampToInt(from.width + std::trunc((double(to.width) - from.width) *
                                                     cut.curves[kChannelZoom].Evaluate(g)));
    // The negated test also rejects a NaN aspect, and no division by zero can follow.
    if (!(aspect > 0) || w <= 0) return false;
    const int h = ClampToInt(std::trunc(w / double(aspect)));
    if (h <= 0) return false;
    frame.shotId = a->id;
    frame.rect.Set(ClampToInt(double(cx) - w / 2), ClampToInt(double(cy) - h / 2), w, h);
    frame.light = std::clamp(cut.curves[kChannelLight].Evaluate(g), 0.0f, 1.0f);
    return true;
}
