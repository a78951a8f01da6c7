/*
 * Converts between the texts of property rows and the values they stand for. Malformed colour text
 * reads as 0 rather than as an error, so a caller cannot tell it from a written zero.
 */
#include "gui/designer/DesignerValues.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/base/Characters.h"
#include "gui/core/SGuiCell.h"

namespace {

constexpr uint32_t kAlphaShown = 0x01000000;
constexpr size_t kShortColor = 6;
constexpr size_t kLongColor = 8;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

SString FormatColorText(uint32_t color) {
    // Memory order is alpha, blue, green, red from the top byte down, and the text puts red first:
    // 0x80FF8040 gives "804080FF". With an alpha of 0 the first two digits are left out.
    const unsigned red = color & 0xFF, green = color >> 8 & 0xFF, blue = color >> 16 & 0xFF;
    SString text;
    if (color >= kAlphaShown)
        text.Format("%02X%02X%02X%02X", unsigned(color >> 24), red, green, blue);
    else
        text.Format("%02X%02X%02X", red, green, blue);
    return text;
}

uint32_t ReadColorText(const char* text) {
    if (!text) return 0;
    if (*text == '#') text++;
    const size_t length = strlen(text);
    if (length != kShortColor && length != kLongColor) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < length; i++) {
        const int digit = HexDigit(text[i]);
        if (digit < 0) return 0;
        // Each digit moves the value up four bits. Eight digits fill the 32 bits exactly, so
        // nothing is shifted out.
        value = value << 4 | uint32_t(digit);
    }
    // AARRGGBB or RRGGBB to 0xAABBGGRR.
    const uint32_t alpha = length == kLongColor ? value >> 24 : 0;
    const uint32_t red = value >> 16 & 0xFF, green = value >> 8 & 0xFF, blue = value & 0xFF;
    return alpha << 24 | blue << 16 | green << 8 | red;
}

bool ReadFlagText(const char* text) {
    // "1" must match exactly, while the word is compared without regard to case. Null gives false.
    return text && (strcmp(text, "1") == 0 || SString(text).Compare("True", false) == 0);
}

int ClampLayoutLimit(int value) {
    return std::clamp(value, 0, SGuiCell::kMaxSize);
}

bool IsIdentifier(const char* text) {
    // C names may not start with a digit.
    return text && !(*text >= '0' && *text <= '9') && IsIdentifier(text, 0);
}
