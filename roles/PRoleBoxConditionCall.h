#pragma once
#include "roles/PRoleBoxCondition.h"

// Asks its own script; the body shows the script's head, without badges.
class PRoleBoxConditionCall : public PRoleBoxCondition {
public:
    PRoleBoxConditionCall();

    // The first word, then the rest of the first line up to a "//" comment.
    void GetSummaryText(SString& text, bool full) const override;
};
