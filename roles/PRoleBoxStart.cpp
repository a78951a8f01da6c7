/*
 * Loads and saves the execution order and shows it in the body. Measuring and drawing go through
 * the base's summary helpers.
 */
#include "roles/PRoleBoxStart.h"

#include "core/formats/SJsonObj.h"

namespace {

constexpr int kSummaryMargin = 10;

} // namespace

bool PRoleBoxStart::Load(const SJsonObj& object, const VEC2* offset) {
    if (!PRoleBox::Load(object, offset)) return false;
    order = ReadOrder(object);
    return true;
}

bool PRoleBoxStart::Save(SJsonObj& object, const SArray<SGraphBox*>& scope,
                         bool withSources) const {
    if (!SaveBase(object, scope, withSources)) return false;
    // Zero is written too, so the key is present in each saved start node.
    object.SetInt("order", order);
    return true;
}

bool PRoleBoxStart::Measure(VEC2& bodySize) {
    return MeasureSummaryOver(bodySize, kSummaryMargin);
}

void PRoleBoxStart::Draw(SGpu* gpu) {
    PRoleBox::Draw(gpu);
    DrawSummaryCentred(gpu);
}

// Format replaces the old text, so it must come before the state line is appended.
void PRoleBoxStart::GetSummaryText(SString& text, bool) const {
    text.Format("%d", order);
    AppendStateLine(text);
}
