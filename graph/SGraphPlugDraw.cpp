/*
 * Works out where a plug's links meet it and draws the lines that leave it. DrawLinks shifts both
 * ends from GetAnchor by the board's draw origin, culls, picks a colour and draws a line or a
 * spline. A link being dragged goes through DrawDragLine, which scales the plug end by the zoom
 * because the drag point is already in view pixels. Colours come from the link, the view and the
 * board's selection.
 */
#include <cmath>

#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGuiGraph.h"
#include "graphics/SGpu.h"

namespace {

constexpr float kLinkWidth = 1.25f;
constexpr int kSplineReach = 20;
constexpr int kArrowLength = 15;
constexpr double kArrowSpread = 0.3;
constexpr int kDragDotRadius = 3;
constexpr int kDotCorners = 12;
constexpr double kFullTurn = 6.283185307179586;

bool IsSelected(const SGraphBoard* board, const SGraphBox* box) {
    return board->selection.Find(const_cast<SGraphBox*>(box)) >= 0;
}

// The angle is measured from the positive y axis, so sine gives x and cosine gives y; this matches
// the argument order of atan2 in DrawDragLine.
VEC2 ArrowCorner(VEC2 tip, double angle) {
    return VEC2{tip.x + int(kArrowLength * std::sin(angle)),
                tip.y + int(kArrowLength * std::cos(angle))};
}

void FillDot(SGpu* gpu, VEC2 centre, int radius, uint32_t color) {
    VEC2 corners[kDotCorners];
    for (int i = 0; i < kDotCorners; i++) {
        double angle = kFullTurn * i / kDotCorners;
        // Rounding keeps the dot even: a plain cast would cut 2.6 to 2 and pull that corner
        // inwards.
        corners[i] = VEC2{centre.x + int(std::lround(radius * std::cos(angle))),
                          centre.y + int(std::lround(radius * std::sin(angle)))};
    }
    gpu->FillPolygon(corners, kDotCorners, color);
}

} // namespace

// The plug's rect is relative to the box's body. Inputs link at the left edge, outputs at the
// right, both lower kinds at the bottom centre; a kind without a case, such as plain, gives (0,
// 0).
VEC2 SGraphPlug::GetAnchor() const {
    REC2 at{box->bodyRect.x + rect.x, box->bodyRect.y + rect.y, rect.w, rect.h};
    switch (kind) {
    case kKindTwoWay:
        return VEC2{at.x + at.w / 2, at.y + at.h / 2};
    case kKindInput:
        return VEC2{at.x, at.y + at.h / 2};
    case kKindOutput:
        return VEC2{at.x + at.w, at.y + at.h / 2};
    case kKindLowerInput:
    case kKindLowerOutput:
        return VEC2{at.x + at.w / 2, at.y + at.h};
    default:
        return VEC2{0, 0};
    }
}

uint32_t SGraphPlug::GetLinkColor(const SGraphPlug* target, uint32_t stored) const {
    uint32_t color = stored == kNoColor ? view->linkColor : stored;
    const SGraphBox* other = target ? target->box : nullptr;
    if (IsSelected(board, box) || (other && IsSelected(board, other))) {
        // A dragged link has no target, so other is null; testing currentBox first keeps a null
        // current box from matching it.
        bool current =
            board->currentBox && (board->currentBox == box || board->currentBox == other);
        color = current ? view->currentColor : view->selectedColor;
    }
    return color;
}

void SGraphPlug::DrawLinks(SGpu* gpu, const VEC2* dragPoint, bool noCull, bool curved) {
    if (!view || !board || !box || (!dragPoint && targets.GetCount() == 0)) return;
    const REC2 cull = board->GetLinkCullRect();
    VEC2 origin = board->GetDrawOrigin();
    VEC2 start = GetAnchor();
    start = VEC2{start.x + origin.x, start.y + origin.y};
    if (dragPoint) DrawDragLine(gpu, start, *dragPoint);
    // Walking up the tree costs more than the culling: it runs only when needed.
    bool hiddenKnown = false;
    for (int i = 0; i < targets.GetCount(); i++) {
        VEC2 end = targets[i]->GetAnchor();
        end = VEC2{end.x + origin.x, end.y + origin.y};
        if (!noCull) {
            // A link is skipped just when both ends lie past the same edge. With cull.x at 0, ends
            // at x -10 and 50 stay, since the line crosses that edge.
            bool outside = (start.x < cull.x && end.x < cull.x) ||
                           (start.x >= cull.x + cull.w && end.x >= cull.x + cull.w) ||
                           (start.y < cull.y && end.y < cull.y) ||
                           (start.y >= cull.y + cull.h && end.y >= cull.y + cull.h);
            if (outside) continue;
        }
        if (!hiddenKnown) {
            // The answer depends on the source box alone, so it ends the whole loop and is asked
            // at most once per call.
            if (box->IsHiddenInTree()) return;
            hiddenKnown = true;
        }
        uint32_t color =
            GetLinkColor(targets[i], i < linkColors.GetCount() ? linkColors[i] : kNoColor);
        // A live colour wins even over the selection colours. Either colour array may be shorter
        // than targets, hence the index checks.
        if (i < liveColors.GetCount() && liveColors[i] != kNoColor) color = liveColors[i];
        if (curved) {
            VEC2 points[4] = {start, VEC2{start.x + kSplineReach, start.y},
                              VEC2{end.x - kSplineReach, end.y}, end};
            gpu->DrawSpline(points, color, kLinkWidth);
        } else {
            gpu->DrawLine(start.x, start.y, end.x, end.y, color, kLinkWidth);
        }
    }
}

void SGraphPlug::DrawDragLink(SGpu* gpu, VEC2 dragPoint) {
    if (!view || !board || !box) return;
    const VEC2 origin = board->GetDrawOrigin();
    const VEC2 anchor = GetAnchor();
    DrawDragLine(gpu, VEC2{anchor.x + origin.x, anchor.y + origin.y}, dragPoint);
}

void SGraphPlug::DrawDragLine(SGpu* gpu, VEC2 start, VEC2 dragPoint) {
    VEC2 from{int(start.x * view->zoom), int(start.y * view->zoom)};
    uint32_t color = GetLinkColor(nullptr, kNoColor);
    gpu->DrawLine(from.x, from.y, dragPoint.x, dragPoint.y, color, kLinkWidth);
    bool towardDrag = kind == kKindOutput || kind == kKindLowerOutput;
    // For outputs the arrow points at the drag point, for other kinds at the plug. A tip at (0, 0)
    // with its tail at (0, 100) gives angle 0 and corners (4, 14) and (-4, 14).
    VEC2 tip = towardDrag ? dragPoint : from, tail = towardDrag ? from : dragPoint;
    double angle = std::atan2(double(tail.x - tip.x), double(tail.y - tip.y));
    VEC2 arrow[3] = {tip, ArrowCorner(tip, angle + kArrowSpread),
                     ArrowCorner(tip, angle - kArrowSpread)};
    gpu->FillPolygon(arrow, 3, view->arrowColor);
    gpu->DrawTriangle(arrow, color, 1.0f);
    if (kind != kKindTwoWay && !towardDrag) FillDot(gpu, dragPoint, kDragDotRadius, color);
}
