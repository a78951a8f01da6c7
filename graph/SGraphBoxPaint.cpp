/*
 * Paints a box in layers and skips what the view can't show. Paint runs the layers in a fixed
 * order, header, plugs, body, value, title, then frames, so a later layer covers an earlier one.
 * DrawLinks is a separate entry that skips the box's links when AreLinksOffScreen finds their
 * cached bounds outside the cull rectangle. Stored rectangles don't include the board's draw
 * origin, so it is added while drawing; plug rectangles are relative to the body's corner.
 */
#include <algorithm>

#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGuiGraph.h"
#include "graph/base/GraphMeasure.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"

namespace {

constexpr int kValueDrop = 2;
constexpr int kLabelInset = 4;
constexpr int kLabelSlack = 4;
constexpr int kLowerLabelWidth = 75;
constexpr int kMarkerWidth = 2;
constexpr int kGripSide = 10;
constexpr int kWholeText = -1;

REC2 Offset(const REC2& rect, VEC2 by) {
    return REC2{rect.x + by.x, rect.y + by.y, rect.w, rect.h};
}

// Edges that only touch don't overlap: a rectangle ending at x 10 and one starting at x 10 give
// false.
bool Overlaps(const REC2& a, const REC2& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

void SGraphBox::Paint(SGpu* gpu, bool noCull) {
    if (!board || !view) return;
    if (!noCull && !Overlaps(board->GetVisibleRect(), nodeRect)) return;
    // Still applies with noCull, which lifts only the view test; it comes last because it has to
    // climb the parents.
    if (IsHiddenInTree()) return;
    DrawHeader(gpu);
    DrawPlugs(gpu);
    Draw(gpu);
    VEC2 origin = board->GetDrawOrigin();
    if (!value.IsEmpty()) {
        REC2 valueRect = Offset(bodyRect, origin);
        valueRect.y += kValueDrop;
        valueRect.h = std::max(0, valueRect.h - kValueDrop);
        gpu->DrawText(value.GetText(), valueRect, textColor, SFont::kAlignCentre, kWholeText);
    }
    DrawTitle(gpu);
    REC2 framed = Offset(bodyRect, origin);
    // Grows the frame upwards over the title: a body at y 116, 25 high, is framed from y 100 with
    // height 41.
    framed.y -= kTitleHeight;
    framed.h += kTitleHeight;
    if (markerColor != kNoMarker) gpu->DrawDottedRect(framed, markerColor, kMarkerWidth);
    if (board->selection.Find(this) >= 0)
        gpu->DrawRect(framed, board->currentBox == this ? view->currentColor : view->selectedColor,
                      1.0f);
}

void SGraphBox::DrawTitle(SGpu* gpu) {
    VEC2 origin = board->GetDrawOrigin();
    REC2 strip{bodyRect.x + origin.x, nodeRect.y + origin.y, bodyRect.w, bodyRect.y - nodeRect.y};
    gpu->FillRect(strip, titleColor);
    if (IsTreeMode() && HasLinkedOutput()) {
        // The toggle takes the right end of the strip: on a strip 50 wide it starts 34 in. The
        // name is still centred on the whole strip.
        REC2 toggle{strip.x + strip.w - kExpandToggleWidth, strip.y, kExpandToggleWidth, strip.h};
        gpu->DrawText(expanded ? "-" : "+", toggle, textColor,
                      SFont::kAlignCentre | SFont::kAlignMiddle, kWholeText);
    }
    gpu->DrawText(name.GetText(), strip, textColor, SFont::kAlignCentre | SFont::kAlignMiddle,
                  kWholeText);
}

void SGraphBox::DrawPlugs(SGpu* gpu) {
    VEC2 corner = board->GetDrawOrigin();
    corner.x += bodyRect.x;
    corner.y += bodyRect.y;
    bool hideOutputs = HidesOutputs();
    for (int i = 0; i < plugs.GetCount(); i++) {
        const SGraphPlug* plug = plugs[i];
        if (hideOutputs && plug->kind == SGraphPlug::kKindOutput) continue;
        REC2 square = Offset(plug->rect, corner);
        gpu->FillRect(square, bodyColor);
        gpu->DrawRect(square, titleColor, 1.0f);
    }
}

void SGraphBox::Draw(SGpu* gpu) {
    VEC2 origin = board->GetDrawOrigin();
    REC2 body = Offset(bodyRect, origin);
    // A resizable box gets a grip in its lower right corner and a dotted outline, but its body is
    // not filled here.
    if (resizable) {
        REC2 node = Offset(nodeRect, origin);
        gpu->FillRect(
            REC2{node.x + node.w - kGripSide, node.y + node.h - kGripSide, kGripSide, kGripSide},
            titleColor);
        gpu->DrawDottedRect(node, titleColor, 1.0f);
    } else {
        gpu->FillRect(body, bodyColor);
        gpu->DrawRect(body, titleColor, 1.0f);
    }
    for (int i = 0; i < plugs.GetCount(); i++) {
        const SGraphPlug* plug = plugs[i];
        if (plug->name.IsEmpty()) continue;
        // The slack adds 4 above and below, so a plug 10 high gets a label area of 18 that stays
        // centred on it.
        int top = body.y + plug->rect.y - kLabelSlack, height = plug->rect.h + 2 * kLabelSlack;
        if (plug->kind == SGraphPlug::kKindInput) {
            gpu->DrawText(plug->name.GetText(),
                          REC2{body.x + kLabelInset, top, body.w - kLabelInset, height}, textColor,
                          SFont::kAlignMiddle, kWholeText);
        } else if (plug->kind == SGraphPlug::kKindOutput) {
            gpu->DrawText(plug->name.GetText(), REC2{body.x, top, body.w - kLabelInset, height},
                          textColor, SFont::kAlignRight | SFont::kAlignMiddle, kWholeText);
        } else if (plug->kind == SGraphPlug::kKindLowerInput ||
                   plug->kind == SGraphPlug::kKindLowerOutput) {
            // The wrapped label is centred on the plug and ends 4 above the body's lower edge: for
            // a plug at x 20, 10 wide, a block 40 wide starts at x 5 of the body.
            REC2 block = view->GetMeasure().MeasureTextBlock(plug->name, kLowerLabelWidth, 0);
            int centre = body.x + plug->rect.x + plug->rect.w / 2;
            REC2 place{centre - block.w / 2, body.y + body.h - kLabelInset - block.h, block.w,
                       block.h};
            gpu->DrawText(plug->name.GetText(), place, textColor,
                          SFont::kAlignCentre | SFont::kWordWrap, kWholeText);
        }
    }
}

bool SGraphBox::AreLinksOffScreen() {
    // The bounds leave out the draw origin, so scrolling reuses them; only a different
    // layoutGeneration rebuilds them.
    if (linkReachGeneration != board->layoutGeneration) {
        hasLinks = false;
        int left = 0, top = 0, right = 0, bottom = 0;
        auto include = [&](VEC2 p) {
            // The first point sets all four sides; starting from the zeros would stretch the
            // bounds to the board's origin.
            left = hasLinks ? std::min(left, p.x) : p.x;
            top = hasLinks ? std::min(top, p.y) : p.y;
            right = hasLinks ? std::max(right, p.x) : p.x;
            bottom = hasLinks ? std::max(bottom, p.y) : p.y;
            hasLinks = true;
        };
        ForEachPlug([&](const SGraphPlug* plug) {
            // Only outgoing links count; an incoming one belongs to the box it starts from.
            if (plug->targets.GetCount() == 0) return;
            include(plug->GetAnchor());
            for (int i = 0; i < plug->targets.GetCount(); i++)
                include(plug->targets[i]->GetAnchor());
        });
        linkReach = REC2{left, top, right - left, bottom - top};
        linkReachGeneration = board->layoutGeneration;
    }
    if (!hasLinks) return true;
    const VEC2 origin = board->GetDrawOrigin();
    const REC2 cull = board->GetLinkCullRect();
    const int left = linkReach.x + origin.x, top = linkReach.y + origin.y;
    return left + linkReach.w < cull.x || left >= cull.x + cull.w || top + linkReach.h < cull.y ||
           top >= cull.y + cull.h;
}

void SGraphBox::DrawLinks(SGpu* gpu, bool noCull, bool curved) {
    if (!board || (!noCull && AreLinksOffScreen())) return;
    // The plugs ask whether the box hides in its tree once a link is on screen.
    bool hideOutputs = IsTreeMode() && !expanded;
    // The flag above is a shorter test than HidesOutputs, which is enough here: an output plug
    // without targets has no link to draw.
    for (int i = 0; i < plugs.GetCount(); i++) {
        if (hideOutputs && plugs[i]->kind == SGraphPlug::kKindOutput) continue;
        plugs[i]->DrawLinks(gpu, nullptr, noCull, curved);
    }
    if (upPlug) upPlug->DrawLinks(gpu, nullptr, noCull, curved);
}
