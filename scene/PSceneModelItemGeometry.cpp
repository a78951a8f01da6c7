/*
 * Places an item in the scene and in the view. A stored position is an offset from the parent, so
 * an absolute one is summed along the chain of parent names that the view looks up. Rectangles are
 * built in scene coordinates and converted to view pixels in the last step. Sums and differences
 * of coordinates go through 64 bits here, so extreme values do not overflow an int.
 */
#include "scene/PSceneModelItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/VEC3F.h"
#include "graphics/SSurface.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelSpot.h"
#include "scene/SceneReads.h"

namespace {
// A chain of parents is followed this far at most.
constexpr int kMaxParentDepth = 32;
// Spots are found within about this many view pixels at any display zoom.
constexpr float kSpotReach = 11.0f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kBokehRadius = 10;
// 2 * 10 + 1 = 21: the odd side leaves the item's own position in the middle, with 10 on either
// side.
constexpr int kBokehSide = 2 * kBokehRadius + 1;
// Attached to the pointer in the game: no item of the scene.
constexpr const char* kCursorParent = "CURSOR";

int Sum(int a, int b) {
    return SaturateToInt(int64_t(a) + b);
}

int Difference(int a, int b) {
    return SaturateToInt(int64_t(a) - b);
}

int Distance(int a, int b) {
    return SaturateToInt(std::abs(int64_t(a) - b));
}

VEC2 Offset(VEC2 point, int x, int y) {
    return VEC2{Sum(point.x, x), Sum(point.y, y)};
}

} // namespace

PSceneModel::_PItem* PSceneModel::_PItem::FindParent() const {
    if (parent.IsEmpty() || parent.Equals(kCursorParent)) return nullptr;
    // The order decides when names coincide: an object wins over a label, a label over a bokeh. A
    // name that fits none gives null, and the item then counts as having no parent.
    if (_PItem* object = view->FindObject(parent.GetText())) return object;
    if (_PItem* label = view->FindLabel(parent.GetText())) return label;
    return view->FindBokeh(parent.GetText());
}

// The depth counts the parents followed so far. An item at (5, 5) under one at (10, 20), itself
// under one at (100, 0), ends at (115, 25).
VEC2 PSceneModel::_PItem::GetParentOffset(int depth) const {
    const _PItem* owner = FindParent();
    if (!owner) return VEC2{x, y};
    // Ends the recursion when parents form a loop; the offsets of the items passed on the way
    // still count.
    if (depth >= kMaxParentDepth) return VEC2();
    return Offset(owner->GetParentOffset(depth + 1), x, y);
}

VEC2 PSceneModel::_PItem::GetAbsolutePosition() const {
    const _PItem* owner = FindParent();
    if (!owner) return VEC2{x, y};
    return Offset(owner->GetParentOffset(1), x, y);
}

bool PSceneModel::_PItem::HasAncestor(const _PItem* candidate, int depth) const {
    // An item is not its own ancestor, even where its parents lead back to it.
    if (!candidate || candidate == this) return false;
    const _PItem* current = this;
    while (current != candidate && depth < kMaxParentDepth) {
        current = current->FindParent();
        if (!current) return false;
        depth++;
    }
    // The walk also stops at the depth limit, so the last item reached is compared once more.
    return current == candidate;
}

// A chain of parents that leads back to the item adds nothing for it.
void PSceneModel::_PItem::SetAbsolutePosition(int sx, int sy) {
    // Zeroed before the parent is asked: in a loop of parents its offset would include this item's
    // old position. With a parent at (100, 50), a target of (130, 40) is stored as (30, -10).
    x = 0;
    y = 0;
    const _PItem* owner = FindParent();
    const VEC2 offset = owner ? owner->GetParentOffset(1) : VEC2();
    x = Difference(sx, offset.x);
    y = Difference(sy, offset.y);
}

REC2 PSceneModel::_PItem::GetRect(const VEC2* position) const {
    const VEC2 p = position ? *position : GetAbsolutePosition();
    REC2 rect;
    switch (kind) {
    case kKindObject: {
        // The position marks the origin point inside the picture, so the scaled origin is taken
        // off. With position 200, origin 40 and scale 0.5 the left edge is 180. Without a surface
        // the size is zero.
        const float s = view->GetScaleAt(this, p.x, p.y, /*withParallax=*/true);
        rect = {Difference(p.x, TruncateToInt(float(originX) * s)),
                Difference(p.y, TruncateToInt(float(originY) * s)),
                surface ? TruncateToInt(float(surface->width) * s) : 0,
                surface ? TruncateToInt(float(surface->height) * s) : 0};
        break;
    }
    case kKindShot: {
        // A shot is centred on its position and its height follows from the width: 320 wide at an
        // aspect of 2 gives 160, and the top lies 80 above the position.
        const int h = TruncateToInt(float(width) / view->gameAspect);
        rect = {Difference(p.x, width / 2), Difference(p.y, h / 2), width, h};
        break;
    }
    case kKindWall:
        // The ends may come in either order: (50, 10) and (20, 30) give left 20, top 10, width 30,
        // height 20. The position passed in is not used.
        rect = {std::min(x, x2), std::min(y, y2), Distance(x2, x), Distance(y2, y)};
        break;
    case kKindBokeh:
        rect = {Difference(p.x, kBokehRadius), Difference(p.y, kBokehRadius), kBokehSide,
                kBokehSide};
        break;
    default:
        rect = {p.x, p.y, width, height};
        break;
    }
    return hud ? view->ScaleRect(rect) : view->SceneToViewRect(rect);
}

// The trimmed frame, scaled at the object's feet and turned about its position.
REC2 PSceneModel::_PItem::GetBounds() const {
    if (kind != kKindObject) return GetRect(nullptr);
    const VEC2 p = GetAbsolutePosition();
    const float s = view->GetScaleAt(this, p.x, p.y, /*withParallax=*/true);
    const REC2& t = frameTrim;
    // The trimmed part starts t.x into the frame, so the origin is measured from there. Origin 40,
    // trim 10, scale 2 and position 200 give 200 - 60 = 140.
    const int left = Difference(p.x, TruncateToInt(float(int64_t(originX) - t.x) * s));
    const int top = Difference(p.y, TruncateToInt(float(int64_t(originY) - t.y) * s));
    const int w = TruncateToInt(float(t.w) * s);
    const int h = TruncateToInt(float(t.h) * s);
    REC2 rect{left, top, w, h};
    // The result is the upright box around the four turned corners, so it can be larger than the
    // frame. At 90 degrees a corner 10 along x from the position lands 10 along y from it.
    if (angle != 0) {
        const float a = float(angle) * kRadiansPerDegree;
        const float cosine = std::cos(a);
        const float sine = std::sin(a);
        const VEC2 corners[] = {
            {left, top}, {Sum(left, w), top}, {Sum(left, w), Sum(top, h)}, {left, Sum(top, h)}};
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int i = 0; i < 4; i++) {
            const float dx = float(int64_t(corners[i].x) - p.x);
            const float dy = float(int64_t(corners[i].y) - p.y);
            const int cx = Sum(p.x, TruncateToInt(dx * cosine - dy * sine));
            const int cy = Sum(p.y, TruncateToInt(dx * sine + dy * cosine));
            // The first corner replaces the zeros, which would otherwise stretch the box to the
            // scene's origin.
            minX = i ? std::min(minX, cx) : cx;
            maxX = i ? std::max(maxX, cx) : cx;
            minY = i ? std::min(minY, cy) : cy;
            maxY = i ? std::max(maxY, cy) : cy;
        }
        rect = {minX, minY, Difference(maxX, minX), Difference(maxY, minY)};
    }
    return hud ? view->ScaleRect(rect) : view->SceneToViewRect(rect);
}

PSceneModel::_PSpot* PSceneModel::_PItem::FindSpotAt(int sx, int sy) const {
    // Dividing by the scale turns view pixels into scene pixels: 22 at scale 0.5, 5 at scale 2.
    // The test is a square with its border excluded, and the first spot in path order wins.
    const int64_t reach = TruncateToInt(kSpotReach / view->sceneScale);
    const SArray<_PSpot*>& spots = paths[currentPath];
    for (int i = 0; i < spots.GetCount(); i++) {
        const int64_t dx = int64_t(sx) - spots[i]->x;
        const int64_t dy = int64_t(sy) - spots[i]->y;
        if (-reach < dx && dx < reach && -reach < dy && dy < reach) return spots[i];
    }
    return nullptr;
}

// An order the spots cannot fill leaves the spline empty without sizing it for
// that order, which a file may set to any number.
void PSceneModel::_PItem::RebuildPath() {
    const SArray<_PSpot*>& spots = paths[currentPath];
    const int count = spots.GetCount();
    const int order = GetPathOrder(pathInfo[currentPath].spline);
    if (order < 1 || order > count) {
        pathSpline.Clear();
        return;
    }
    if (order != pathSpline.order) {
        pathSpline.order = order;
        pathSpline.Clear();
    }
    // Speeds are adjusted in a copy, so the spots keep their own values.
    std::vector<int> speeds(static_cast<size_t>(count));
    for (int i = 0; i < count; i++)
        speeds[size_t(i)] = spots[i]->speed;
    CarryPathSpeeds(pathInfo[currentPath].speed, speeds);
    SArray<VEC3F> points;
    for (int i = 0; i < count; i++)
        points.Add(VEC3F{float(spots[i]->x), float(spots[i]->y), float(speeds[size_t(i)])});
    pathSpline.Build(points, /*sample=*/true);
}
