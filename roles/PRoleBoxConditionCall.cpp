/*
 * Builds the summary from the head of the node's script instead of from its parameters.
 */
#include "roles/PRoleBoxConditionCall.h"

#include "roles/RoleTypes.h"

PRoleBoxConditionCall::PRoleBoxConditionCall() : PRoleBoxCondition(kRoleConditionCall) {}

void PRoleBoxConditionCall::GetSummaryText(SString& text, bool full) const {
    text = script;
    const int comment = text.Find("//");
    if (comment >= 0) {
        text = text.Left(comment);
        text.TrimLeft();
        text.TrimRight();
    }
    const int blank = text.FindChar(' ');
    // Just the first blank becomes a line break: "Check door open // note" shows "Check" above
    // "door open".
    if (blank >= 0) text.SetAt(blank, '\n');
    if (!full) text = "";
}
