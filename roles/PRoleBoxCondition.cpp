/*
 * Loads, saves, sizes and draws a condition node, with its summary below the plug rows. Load calls
 * LoadParams before RebuildOutputPlugs, so an override that names plugs after its parameters finds
 * them already read.
 */
#include "roles/PRoleBoxCondition.h"

#include "core/formats/SJsonObj.h"

bool PRoleBoxCondition::Load(const SJsonObj& object, const VEC2* offset) {
    if (!PRoleBox::Load(object, offset)) return false;
    loop = object.GetBool("while");
    LoadParams(object);
    RebuildOutputPlugs();
    SetConditionColors();
    return true;
}

bool PRoleBoxCondition::Save(SJsonObj& object, const SArray<SGraphBox*>& scope,
                             bool withSources) const {
    if (!SaveBase(object, scope, withSources)) return false;
    object.SetBool("while", loop);
    SaveParams(object);
    return true;
}

bool PRoleBoxCondition::Measure(VEC2& bodySize) {
    SString summary;
    GetSummaryText(summary, /*full=*/true);
    FitBelow(bodySize, MeasureSummary(summary));
    return true;
}

void PRoleBoxCondition::Draw(SGpu* gpu) {
    PRoleBox::Draw(gpu);
    SString summary;
    GetSummaryText(summary, /*full=*/true);
    DrawTextBelowPlugs(gpu, summary);
}

void PRoleBoxCondition::GetSummaryText(SString& text, bool full) const {
    BuildParamSummary(text, full);
}

// Starts from the type's colours each time, so a call after loop is cleared drops the loop
// colours. Load must read loop first. The text colour is not touched here.
void PRoleBoxCondition::SetConditionColors() {
    SetTypeColors();
    if (!loop) return;
    titleColor = kWhileBorder;
    bodyColor = kWhileFill;
}
