#pragma once
#include <array>

#include "core/text/SString.h"

// One text per language of the system's language table: an editor text, a
// scene label, a timeline title.
constexpr int LanguageCount = 17;
using LanguageStrings = std::array<SString, LanguageCount>;

// Empties every slot, leaving each with an 8-byte buffer.
void ClearLanguageStrings(LanguageStrings& texts);
