#pragma once
#include <cstdint>

#include "core/text/SString.h"

// The texts of the designer's property rows and what committing them gives.

// A cell colour (0xAABBGGRR) as upper-case hex: AARRGGBB from 0x01000000 up,
// else RRGGBB.
SString FormatColorText(uint32_t color);
// The reverse, after an optional "#": six digits give alpha 0, eight digits
// AARRGGBB; any other length or a character that is no hex digit gives 0.
uint32_t ReadColorText(const char* text);
// True for "1" and for "True" in any case.
bool ReadFlagText(const char* text);
// A window limit or minimum size as the layout reader keeps it: 0 to 32,767.
int ClampLayoutLimit(int value);
// A letter or '_', then letters, digits and '_': a name usable in C code.
bool IsIdentifier(const char* text);
