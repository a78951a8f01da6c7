/*
 * Classifies single bytes by fixed ranges, then builds the identifier test on the per-character
 * one, stopping at the first mismatch.
 */
#include "core/base/Characters.h"

namespace {

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool InRange(unsigned char c, unsigned char first, unsigned char last) {
    return c >= first && c <= last;
}

} // namespace

bool IsLetter(char c) {
    // Where plain char is signed, 0xC0 and above would be negative and miss every range below.
    unsigned char b = static_cast<unsigned char>(c);
    if (IsAsciiLetter(b) || b == 0x8C || b == 0x9C) return true;
    return InRange(b, 0xC0, 0xC4) || InRange(b, 0xC7, 0xCF) || InRange(b, 0xD1, 0xD6) ||
           InRange(b, 0xD9, 0xDC) || InRange(b, 0xE0, 0xE4) || InRange(b, 0xE7, 0xEF) ||
           InRange(b, 0xF1, 0xF6) || InRange(b, 0xF9, 0xFC);
}

bool IsIdentChar(char c) {
    return IsAsciiLetter(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9') || c == '_';
}

bool IsIdentifier(const char* text, char prefix) {
    if (!text || !*text) return false;
    const char* p = text;
    // The prefix alone passes, since the loop then meets the terminator at once.
    if (prefix && *p == prefix) p++;
    for (; *p; p++)
        if (!IsIdentChar(*p)) return false;
    return true;
}
