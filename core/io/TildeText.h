#pragma once
#include <string_view>

#include "core/text/SString.h"
#include "core/text/SUniString.h"

// Tilde text: the 8-bit form of author texts in the project and the game data.
// A supported character up to U+00FF is its byte; every other UTF-16 unit is a
// tilde and four hexadecimal digits. The conversions set *allSupported (when
// given) to false when a character is outside the supported set, which the
// game's fonts carry; such characters up to U+00FF are dropped.

// Composes the text (Unicode form C) first, and again where dropping brought a
// letter and a mark together, so that the text read back saves unchanged; null
// is the empty text.
SString UnicodeToTildeText(const char16_t* text, bool* allSupported = nullptr);
SUniString TildeTextToUnicode(const char* text, bool* allSupported = nullptr);
// Converts the text of older projects (Cyrillic and some capitals in a font's
// own 8-bit code; text inside [ ] and { } as it is). False, with out left
// unchanged, for a byte the old code lacks. Otherwise, with allSupported given,
// true and whether all is supported there; without it, whether all is supported.
bool ConvertLegacyText(SString& out, const char* text, bool* allSupported = nullptr);

// Whether both conversions give the text back byte for byte, so that it may skip
// them: ASCII without a byte that they drop, replace or escape (TAB, backquote,
// tilde, < and > among them).
bool IsUnchangedByTildeConversions(std::string_view text);

// 1-15 for the digits 1-9, A-F and a-f; 0 for anything else, '0' included.
int HexDigitValue(char c);
