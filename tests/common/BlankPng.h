#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

#include "common/DeflatedZeros.h"

// A PNG of a few hundred kilobytes whose black pixels (transparent when they
// have alpha) fill width x height: 8-bit grey (colour type 0) or RGBA (6).
inline std::string BlankPng(uint32_t width, uint32_t height, char colorType = 6) {
    auto bigEndian = [](uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        std::string body = type + data;
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
        return bigEndian(uint32_t(data.size())) + body + bigEndian(uint32_t(crc));
    };
    std::string header = bigEndian(width) + bigEndian(height) + '\x08' + colorType +
                         std::string(3, '\0');
    uint64_t channels = colorType == 6 ? 4 : 1;
    // Rows of filter byte 0 and zero samples: zeros throughout.
    std::vector<uint8_t> zeros = DeflatedZeros((width * channels + 1) * height, MAX_WBITS);
    std::string packed(zeros.begin(), zeros.end());
    return std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) +
           chunk("IEND", "");
}
