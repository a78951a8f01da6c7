#pragma once
#include "core/text/SString.h"
#include "gui/list/SGuiListRange.h"

// The integer bounds of a property row. The int range's ends less one stand for
// an open bound. Integers step by 1 when dragged.
class SGuiListRangeInt : public SGuiListRange {
public:
    static constexpr int kOpenMinimum = -2147483647;
    static constexpr int kOpenMaximum = 2147483647;

    // The fallback text is what a value outside the bounds becomes.
    SGuiListRangeInt(int minimumValue, int maximumValue, const char* fallback);

    // "≤ max", "≥ min", "min, max", or empty when both bounds are open.
    SUniString GetRangeText() const override;

    int minimum = kOpenMinimum;
    int maximum = kOpenMaximum;
    SString fallbackText;
    int step = 1;
};
