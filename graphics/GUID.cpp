#include "graphics/GUID.h"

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
    if (std::strlen(text) != kTextLength || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
        text[14] != '-' || text[19] != '-' || text[24] != '-')
        return false;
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
