/*
 * Loads, saves, sizes and draws an action node around what the base class does. Loading takes the
 * base fields first, then the lock and the parameters, and only then rebuilds the plugs and sets
 * the colours. Measuring and drawing build the same full summary.
 */
#include "roles/PRoleBoxAction.h"

#include "core/formats/SJsonObj.h"

namespace {

constexpr int kSummaryMargin = 10;

} // namespace

bool PRoleBoxAction::Load(const SJsonObj& object, const VEC2* offset) {
    if (!PRoleBox::Load(object, offset)) return false;
    lock = object.GetBool("lock");
    LoadParams(object);
    RebuildOutputPlugs();
    SetTypeColors();
    return true;
}

bool PRoleBoxAction::Save(SJsonObj& object, const SArray<SGraphBox*>& scope,
                          bool withSources) const {
    if (!SaveBase(object, scope, withSources)) return false;
    object.SetBool("lock", lock);
    SaveParams(object);
    return true;
}

bool PRoleBoxAction::Measure(VEC2& bodySize) {
    SString summary;
    GetSummaryText(summary, /*full=*/true);
    VEC2 text = MeasureSummary(summary);
    // Draw tests plugCount in the same way. If the two tests differed, the text would be drawn
    // where no room was fitted for it.
    if (plugCount == 1)
        FitOver(bodySize, text, kSummaryMargin);
    else
        FitBelow(bodySize, text);
    return true;
}

void PRoleBoxAction::Draw(SGpu* gpu) {
    PRoleBox::Draw(gpu);
    SString summary;
    GetSummaryText(summary, /*full=*/true);
    if (plugCount == 1)
        DrawTextCentred(gpu, summary);
    else
        DrawTextBelowPlugs(gpu, summary);
}

void PRoleBoxAction::GetSummaryText(SString& text, bool full) const {
    BuildParamSummary(text, full);
}
