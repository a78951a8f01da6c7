#pragma once
#include "core/text/SString.h"
#include "gui/list/SGuiListRange.h"

// The decimal bounds of a property row. The float range's ends stand for an open
// bound. The step is what two pixels of a mouse drag add.
class SGuiListRangeFloat : public SGuiListRange {
public:
    static constexpr float kOpenMinimum = -3.40282347e+38f;
    static constexpr float kOpenMaximum = 3.40282347e+38f;

    // The fallback text is what a value outside the bounds becomes.
    SGuiListRangeFloat(float minimumValue, float maximumValue, float dragStep,
                       const char* fallback);

    // "≤ max", "≥ min", "min, max" in the decimal text form, or empty when both
    // bounds are open.
    SUniString GetRangeText() const override;

    float minimum = kOpenMinimum;
    float maximum = kOpenMaximum;
    SString fallbackText;
    float step = 1;
};
