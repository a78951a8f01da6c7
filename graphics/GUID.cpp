/*
 * Converts class identifiers between the GUID struct and the braced 38-character text. Parsing
 * checks length and punctuation before it reads any digit, and hands over a result only once the
 * whole text has been read.
 */
#include "graphics/GUID.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kTextLength = 38; // braces, 32 digits, 4 hyphens
// Where the bytes of the last two groups start in the text.
constexpr int kByteOffsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The value of count digits at text; false at a character that is no digit.
bool ReadHex(const char* text, int count, uint32_t& value) {
    // Each digit shifts the earlier ones up four bits: "1F" gives 1, then 1 << 4 | 15 = 31. Eight
    // digits fill the 32 bits, so a larger count would lose the first ones.
    value = 0;
    for (int i = 0; i < count; i++) {
        int digit = HexValue(text[i]);
        if (digit < 0) return false;
        value = value << 4 | uint32_t(digit);
    }
    return true;
}

} // namespace

bool ParseGuid(const char* text, GUID& guid) {
    guid = {};
    if (!text) return true;
    // The length is tested first, so the fixed indexes after it stay inside the text.
    if (std::strlen(text) != kTextLength || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
        text[14] != '-' || text[19] != '-' || text[24] != '-')
        return false;
    // Filled apart from guid, so that a bad digit halfway through leaves guid zero.
    GUID read;
    uint32_t value = 0;
    if (!ReadHex(text + 1, 8, read.data1) || !ReadHex(text + 10, 4, value)) return false;
    read.data2 = uint16_t(value);
    if (!ReadHex(text + 15, 4, value)) return false;
    read.data3 = uint16_t(value);
    for (int i = 0; i < 8; i++) {
        if (!ReadHex(text + kByteOffsets[i], 2, value)) return false;
        read.data4[i] = uint8_t(value);
    }
    guid = read;
    return true;
}

std::string FormatGuid(const GUID& guid) {
    char text[kTextLength + 1];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(guid.data1), unsigned(guid.data2), unsigned(guid.data3),
                  unsigned(guid.data4[0]), unsigned(guid.data4[1]), unsigned(guid.data4[2]),
                  unsigned(guid.data4[3]), unsigned(guid.data4[4]), unsigned(guid.data4[5]),
                  unsigned(guid.data4[6]), unsigned(guid.data4[7]));
    return text;
}
