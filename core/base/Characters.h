#pragma once

// Character classes of 8-bit (Windows-1252) text, whatever the C locale.

// An ASCII letter or a Western accented letter (with Œ and œ; not Å, Æ, Ø, Ý,
// ß, å, æ, ø, ý, ÿ). Word boundaries of the text editor.
bool IsLetter(char c);
// A decimal digit, an ASCII letter or the underscore.
bool IsIdentChar(char c);
// A non-empty text of identifier characters; the first may also be prefix when
// prefix is not 0. A leading digit is accepted.
bool IsIdentifier(const char* text, char prefix);
