#pragma once
#include <cstdint>
#include <string>

#include "core/io/SMem.h"

// Expected runtime fields as bytes, least significant first, for comparing with
// what a writer put in a stream.
inline std::string LittleEndian(uint64_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; i++)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}
inline std::string U8(uint8_t value) {
    return LittleEndian(value, 1);
}
inline std::string U16(uint16_t value) {
    return LittleEndian(value, 2);
}
inline std::string U32(uint32_t value) {
    return LittleEndian(value, 4);
}
// A text field: its bytes and a zero byte.
inline std::string Z(const std::string& text) {
    return text + '\0';
}
inline std::string StreamBytes(const SMem& stream) {
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), size_t(stream.GetSize()));
}
