/*
 * Extends a multi-line summary by one duration: a reference goes in as written, a number is parsed
 * and formatted by STimer.
 */
#include "roles/AppendDurationLine.h"

#include "core/time/STimer.h"
#include "roles/ParamReference.h"

void AppendDurationLine(bool full, SString& text, const char* label, const SString& value,
                        bool labelOnlyForVariables) {
    if (value.IsEmpty() || value.Compare("0") == 0) return;
    // Written before the line rather than after it, so the text's first line gets none.
    if (!text.IsEmpty()) text.Append("\n");
    if (!full) return;
    const bool reference = IsParamReference(value);
    if (label && *label && (!labelOnlyForVariables || reference)) text.Append(label).Append(": ");
    if (reference) {
        text.Append(value);
        return;
    }
    STimer timer;
    timer.SetDuration(ParseInt(value.GetText()));
    SString duration = "m:2s.3z";
    timer.FormatDuration(&duration);
    text.Append(duration);
}
