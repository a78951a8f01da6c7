/*
 * Loads, saves and shows the task's name along with the base fields and the plug count. Measure
 * and Draw leave the layout to the base's summary helpers.
 */
#include "roles/PRoleBoxTask.h"

#include "core/formats/SJsonObj.h"

namespace {

// The task name leaves room beside the output labels.
constexpr int kSummaryMargin = 50;

} // namespace

bool PRoleBoxTask::Load(const SJsonObj& object, const VEC2* offset) {
    if (!LoadWithPlugCount(object, offset)) return false;
    task = object.GetString("task");
    return true;
}

bool PRoleBoxTask::Save(SJsonObj& object, const SArray<SGraphBox*>& scope, bool withSources) const {
    if (!SaveWithPlugCount(object, scope, withSources)) return false;
    object.SetString("task", task);
    return true;
}

bool PRoleBoxTask::Measure(VEC2& bodySize) {
    return MeasureSummaryOver(bodySize, kSummaryMargin);
}

void PRoleBoxTask::Draw(SGpu* gpu) {
    PRoleBox::Draw(gpu);
    DrawSummaryCentred(gpu);
}

// The short form is the same as the full one. A node without a task name gets an empty summary,
// with no state line even if it has a script.
void PRoleBoxTask::GetSummaryText(SString& text, bool) const {
    text = task;
    if (!task.IsEmpty()) AppendStateLine(text);
}
