/*
 * Converts property values to and from text, and joins a range's two bounds into a hint.
 */
#include "gui/list/PropertyText.h"

#include <cmath>

namespace {

constexpr char16_t kAtMost[] = u"\u2264 ";
constexpr char16_t kAtLeast[] = u"\u2265 ";
constexpr char16_t kBetween[] = u", ";

} // namespace

float ParseDecimalText(const char* text) {
    const float value = float(ParseDouble(text));
    // The test follows the narrowing to float, so 1e40, finite as a double but infinite as a
    // float, also gives 0.
    return std::isfinite(value) ? value : 0.0f;
}

SString FormatDecimalText(float value) {
    return SString(value);
}

int ParseIntegerText(const char* text) {
    return ParseInt(text);
}

SString FormatIntegerText(int value) {
    return SString(value);
}

bool ParseFlagText(const char* text) {
    const SString value(text);
    return value.Equals("1") || value.Compare("True", /*caseSensitive=*/false) == 0;
}

SUniString MakeRangeText(const SUniString& minimum, const SUniString& maximum, bool openMinimum,
                         bool openMaximum) {
    SUniString text;
    // With both bounds open there is nothing to show; the later branches can then rely on at least
    // one closed bound, such as 1 and 5 giving "1, 5".
    if (openMinimum && openMaximum) return text;
    if (openMinimum) {
        text.Set(kAtMost);
        return text.Concat(maximum.GetBuffer());
    }
    if (openMaximum) {
        text.Set(kAtLeast);
        return text.Concat(minimum.GetBuffer());
    }
    return minimum.Concat(kBetween).Concat(maximum.GetBuffer());
}
