#pragma once
#include "core/text/SString.h"
#include "core/text/SUniString.h"

// The text forms of property values. Decimals: the leading decimal number of a
// text, read in the "C" locale (0 without one, or for what is no finite float),
// written with six decimals cut after the last non-zero one, keeping one after
// the point: 1.0, 1.25. Integers: the leading integer (0 without one; past the
// int range it stops at its ends), written as "%d".
float ParseDecimalText(const char* text);
SString FormatDecimalText(float value);
int ParseIntegerText(const char* text);
SString FormatIntegerText(int value);
// Flags: "1", or "True" in any case, is true; any other text false.
bool ParseFlagText(const char* text);

// A range's hint: "≤ max", "≥ min", "min, max", or empty for two open bounds.
SUniString MakeRangeText(const SUniString& minimum, const SUniString& maximum, bool openMinimum,
                         bool openMaximum);
