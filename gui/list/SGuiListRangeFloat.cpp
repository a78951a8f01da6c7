/*
 * Holds decimal bounds and words them as a hint; the test for an open bound is exact equality, so
 * a limit just inside it is flagged as set.
 */
#include "gui/list/SGuiListRangeFloat.h"

#include "gui/list/PropertyText.h"

SGuiListRangeFloat::SGuiListRangeFloat(float minimumValue, float maximumValue, float dragStep,
                                       const char* fallback)
    : minimum(minimumValue), maximum(maximumValue), fallbackText(fallback), step(dragStep) {}

SUniString SGuiListRangeFloat::GetRangeText() const {
    SUniString low, high;
    low.SetFloat(minimum);
    high.SetFloat(maximum);
    return MakeRangeText(low, high, minimum == kOpenMinimum, maximum == kOpenMaximum);
}
