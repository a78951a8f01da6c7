/*
 * Builds, stores, marks and draws the boxes of a scenario graph. A type id picks both the class in
 * Create and the plug list in GetPlugKinds, and the later code finds plugs by their place in that
 * list. The resolved and lost marks travel along links through SetResolved, and Draw shows them
 * beneath the body. DrawHeader and Draw shift board coordinates by the board's draw origin, so
 * neither paints anything for a box without a board.
 */
#include "roles/PBox.h"

#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphPlug.h"
#include "graphics/SGpu.h"
#include "roles/PBoxEnd.h"
#include "roles/PBoxOr.h"
#include "roles/PBoxPuzzle.h"
#include "roles/PBoxSequenceEnd.h"
#include "roles/PBoxSequenceStart.h"
#include "roles/PBoxStart.h"

namespace {

constexpr uint32_t kHatchColor = 0x0020E0;
constexpr int kHatchGrow = 3;
constexpr int kHatchStep = 8;
constexpr int kPlugInset = 2;
constexpr int kBandWidth = 8;

// A missing key or a value of another type reads as an empty script, so it does not fail the load.
SString ReadScript(const SJsonObj& object, const char* key) {
    const SJsonValue* value = SJsonItem::AsValue(object.Get(key));
    return value && value->GetType() == SJsonValue::TypeString ? value->GetString() : SString();
}

bool HasSource(const SGraphPlug* plug) {
    return plug && plug->sources.GetCount() > 0;
}

bool HasTarget(const SGraphPlug* plug) {
    return plug && plug->targets.GetCount() > 0;
}

// The size drops by twice the inset because both sides move: a 10 by 10 square shrunk by 2 becomes
// 6 by 6, offset by 2.
REC2 Shrink(const REC2& rect, int by) {
    return REC2{rect.x + by, rect.y + by, rect.w - 2 * by, rect.h - 2 * by};
}

// Adds to the set without clearing it, so calls for several plugs of one box build up a single
// result. A null plug adds nothing.
void Gather(const SGraphPlug* plug, bool alongTargets, SArray<SGraphBox*>& set) {
    if (!plug) return;
    if (alongTargets)
        plug->GatherTargets(set);
    else
        plug->GatherSources(set);
}

} // namespace

// A null fixed name leaves the name empty for the author to fill in.
PBox::PBox(uint32_t outline, uint32_t body, const char* fixed) {
    titleColor = outline;
    bodyColor = body;
    textColor = kBoxText;
    fixedName = fixed != nullptr;
    if (fixed) name = fixed;
}

std::unique_ptr<PBox> PBox::Create(int type) {
    switch (type) {
    case kBoxPuzzle:
        return std::make_unique<PBoxPuzzle>();
    case kBoxStart:
        return std::make_unique<PBoxStart>();
    case kBoxSequenceStart:
        return std::make_unique<PBoxSequenceStart>();
    case kBoxEnd:
        return std::make_unique<PBoxEnd>();
    case kBoxOr:
        return std::make_unique<PBoxOr>();
    case kBoxSequenceEnd:
        return std::make_unique<PBoxSequenceEnd>();
    default:
        return nullptr;
    }
}

// The order matters: for an OR box it must match kOrInput0 to kOrOutput4, and for the other kinds
// the input comes first and the output last, which GetFirstPlug and GetLastPlug rely on.
std::vector<int> PBox::GetPlugKinds(int type) {
    constexpr int in = SGraphPlug::kKindInput;
    constexpr int out = SGraphPlug::kKindOutput;
    switch (type) {
    case kBoxPuzzle:
    case kBoxSequenceStart:
    case kBoxSequenceEnd:
        return {in, out};
    case kBoxStart:
        return {out};
    case kBoxEnd:
        return {in};
    case kBoxOr:
        return {in, in, out, out, out};
    default:
        return {};
    }
}

bool PBox::Load(const SJsonObj& object, const VEC2* offset) {
    if (!SGraphBox::Load(object, offset)) return false;
    enterScript = ReadScript(object, "enter");
    exitScript = ReadScript(object, "exit");
    resolved = object.GetBool("resolved");
    lost = object.GetBool("lost");
    // Runs after the base load so that the fixed name replaces whatever name the object held.
    if (GetType() == kBoxStart) name = "start";
    if (GetType() == kBoxEnd) name = "end";
    if (GetType() == kBoxOr) name = "or";
    return true;
}

bool PBox::Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const {
    if (!SGraphBox::Save(object, scope, withSources)) return false;
    object.SetString("enter", enterScript);
    object.SetString("exit", exitScript);
    object.SetBool("resolved", resolved);
    object.SetBool("lost", lost);
    return true;
}

bool PBox::IsEnd(const SGraphBox* box) {
    return box && box->GetType() == kBoxEnd;
}

bool PBox::IsOr(const SGraphBox* box) {
    return box && box->GetType() == kBoxOr;
}

bool PBox::IsSequence(const SGraphBox* box) {
    return box && (box->GetType() == kBoxSequenceStart || box->GetType() == kBoxSequenceEnd);
}

bool PBox::IsUnlinked() const {
    switch (GetType()) {
    case kBoxStart:
        return !HasTarget(GetLastPlug());
    case kBoxEnd:
        return !HasSource(GetFirstPlug());
    // One linked input and one linked output are enough here; the other three plugs may stay free.
    case kBoxOr:
        return !(HasSource(GetPlug(kOrInput0)) || HasSource(GetPlug(kOrInput1))) ||
               !(HasTarget(GetPlug(kOrOutput2)) || HasTarget(GetPlug(kOrOutput3)) ||
                 HasTarget(GetPlug(kOrOutput4)));
    default:
        return !HasSource(GetFirstPlug()) || !HasTarget(GetLastPlug());
    }
}

// The two directions are opposite because reaching a box implies that those before it were passed,
// while undoing it undoes those after it. Lost goes only with clearing, since Draw shows it on
// resolved boxes alone; setting leaves the lost marks upstream as they are.
void PBox::SetResolved(PBox* box, bool resolved) {
    if (!box) return;
    box->resolved = resolved;
    if (!resolved) box->lost = false;
    SArray<SGraphBox*> reached;
    // A start box has no input, so its first plug is an output and must not be searched for
    // sources.
    if (resolved && box->GetType() != kBoxStart) {
        Gather(box->GetFirstPlug(), /*alongTargets=*/false, reached);
        if (IsOr(box)) Gather(box->GetSecondPlug(), /*alongTargets=*/false, reached);
    } else if (!resolved && !IsEnd(box)) {
        // The last plug of an OR box is output 4, so outputs 2 and 3 are gathered separately.
        Gather(box->GetLastPlug(), /*alongTargets=*/true, reached);
        if (IsOr(box)) {
            Gather(box->GetPlug(kOrOutput2), /*alongTargets=*/true, reached);
            Gather(box->GetPlug(kOrOutput3), /*alongTargets=*/true, reached);
        }
    }
    for (int i = 0; i < reached.GetCount(); i++) {
        // The graph framework hands back plain graph boxes; one that is not a scenario box carries
        // no marks and is skipped.
        auto* other = dynamic_cast<PBox*>(reached[i]);
        if (!other) continue;
        other->resolved = resolved;
        if (!resolved) other->lost = false;
    }
}

void PBox::ToggleLost(PBox* box) {
    if (!box || box->GetType() != kBoxPuzzle) return;
    // Must come before the toggle, as it tests the old lost value. An unmarked puzzle ends up
    // resolved and lost; a second call clears lost and keeps resolved.
    if (!box->lost && !box->resolved) SetResolved(box, true);
    box->lost = !box->lost;
}

REC2 PBox::GetDrawnBody() const {
    VEC2 origin = board ? board->GetDrawOrigin() : VEC2{};
    return REC2{bodyRect.x + origin.x, bodyRect.y + origin.y, bodyRect.w, bodyRect.h};
}

// Plug rectangles are relative to the body, so the drawn body position is added. A missing plug
// gives a default rectangle.
REC2 PBox::GetDrawnPlug(int index) const {
    const SGraphPlug* plug = GetPlug(index);
    if (!plug) return REC2{};
    REC2 body = GetDrawnBody();
    return REC2{plug->rect.x + body.x, plug->rect.y + body.y, plug->rect.w, plug->rect.h};
}

void PBox::DrawHeader(SGpu* gpu) {
    if (!board || !IsUnlinked()) return;
    VEC2 origin = board->GetDrawOrigin();
    REC2 area{nodeRect.x + origin.x - kHatchGrow, nodeRect.y + origin.y - kHatchGrow,
              nodeRect.w + 2 * kHatchGrow, nodeRect.h + 2 * kHatchGrow};
    gpu->PushClip(area);
    // Each line joins the left edge at depth d to the top edge at distance d, and the clip cuts
    // off what sticks out. The far corner needs d to reach width plus height: a 100 by 50 area
    // runs up to 152, just past 150.
    for (int d = kHatchStep; d < area.w + area.h + kHatchStep; d += kHatchStep)
        gpu->DrawLine(area.x, area.y + d, area.x + d, area.y, kHatchColor, 1.0f);
    gpu->PopClip();
}

void PBox::Draw(SGpu* gpu) {
    if (!board) return;
    SGraphBox::Draw(gpu);
    DrawSideBand(gpu);
    if (enterScript.IsEmpty() && exitScript.IsEmpty() && comment.IsEmpty() && !resolved && !lost)
        return;
    // A filled square inside the first plug marks an enter script, one inside the last plug an
    // exit script.
    if (!enterScript.IsEmpty() && GetFirstPlug())
        gpu->FillRect(Shrink(GetDrawnPlug(0), kPlugInset), textColor);
    if (!exitScript.IsEmpty() && GetLastPlug()) {
        gpu->FillRect(Shrink(GetDrawnPlug(plugs.GetCount() - 1), kPlugInset), textColor);
        if (IsOr(this))
            for (int index : {kOrOutput2, kOrOutput3})
                if (GetPlug(index)) gpu->FillRect(Shrink(GetDrawnPlug(index), kPlugInset), textColor);
    }
    REC2 body = GetDrawnBody();
    int cx = body.x + body.w / 2;
    int b = body.y + body.h;
    if (!comment.IsEmpty()) gpu->DrawLine(cx - 5, b - 4, cx + 5, b - 4, textColor, 1.0f);
    // The lost cross in its circle and the resolved tick share the same place under the body, so
    // one at most is drawn, and a box that is not resolved gets neither.
    if (!resolved) return;
    if (lost) {
        gpu->DrawLine(cx, b + 4, cx + 5, b + 9, textColor, 2.0f);
        gpu->DrawLine(cx + 5, b + 4, cx, b + 9, textColor, 2.0f);
        gpu->DrawEllipse(VEC2{cx + 3, b + 7}, 6, 6, textColor, 1.0f);
    } else {
        gpu->DrawLine(cx, b + 6, cx + 2, b + 9, textColor, 2.0f);
        gpu->DrawLine(cx + 2, b + 9, cx + 5, b + 4, textColor, 2.0f);
    }
}

void PBox::DrawBand(SGpu* gpu, bool rightEdge) const {
    // Shrinking by one pixel keeps the band off the outline. For a body at x 100 and 60 wide, the
    // right band covers 151 up to 159.
    REC2 inner = Shrink(GetDrawnBody(), 1);
    int left = rightEdge ? inner.x + inner.w - kBandWidth : inner.x;
    gpu->FillRect(REC2{left, inner.y, kBandWidth, inner.h}, titleColor);
}
