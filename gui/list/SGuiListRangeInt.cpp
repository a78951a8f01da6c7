/*
 * Holds integer bounds and words them as a hint, in which a bound equal to its open constant is
 * flagged as absent.
 */
#include "gui/list/SGuiListRangeInt.h"

#include "gui/list/PropertyText.h"

SGuiListRangeInt::SGuiListRangeInt(int minimumValue, int maximumValue, const char* fallback)
    : minimum(minimumValue), maximum(maximumValue), fallbackText(fallback) {}

SUniString SGuiListRangeInt::GetRangeText() const {
    return MakeRangeText(SUniString::FromInt(minimum), SUniString::FromInt(maximum),
                         minimum == kOpenMinimum, maximum == kOpenMaximum);
}
