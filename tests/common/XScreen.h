#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <stdlib.h>
#include <string>
#include <vector>

#include "platform/Process.h"

// The X server's screen, for tests that run on one (tests/scripts/RunUnderXvfb).

// The B, G, R of a pixel of 4-byte rows.
inline uint32_t RgbAt(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    const uint8_t* pixel = &pixels[size_t(y * width + x) * 4];
    return uint32_t(pixel[2]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[0]) << 16;
}

inline uint32_t BigEndian(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; i++)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// The X screen as xwd dumps it, as 4-byte B, G, R, X rows; false when the dump is
// not of a 24-bit screen in 3- or 4-byte pixels of either byte order.
inline bool ReadXScreen(std::vector<uint8_t>& pixels, int& width, int& height) {
    std::string dump;
    platform::OutputSink sink = [&](const void* bytes, int count) {
        dump.append(static_cast<const char*>(bytes), size_t(count));
    };
    bool ran = platform::RunOsForOutput({"xwd", "-root", "-silent"}, nullptr, 0, &sink);
    if (!ran || dump.size() < 100) return false;
    // A big-endian header of 25 words, the window name, 12 bytes a colour, pixels.
    const uint32_t headerSize = BigEndian(dump, 0), depth = BigEndian(dump, 12),
                   byteOrder = BigEndian(dump, 28), bitsPerPixel = BigEndian(dump, 44),
                   bytesPerLine = BigEndian(dump, 48), colors = BigEndian(dump, 76);
    width = int(BigEndian(dump, 16));
    height = int(BigEndian(dump, 20));
    size_t data = headerSize + size_t(colors) * 12;
    const int bytes = int(bitsPerPixel / 8);
    if (depth != 24 || (bytes != 3 && bytes != 4) || width < 1 ||
        bytesPerLine < uint32_t(width * bytes) ||
        dump.size() < data + size_t(bytesPerLine) * height)
        return false;
    pixels.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const char* from = &dump[data + size_t(y) * bytesPerLine + size_t(x * bytes)];
            uint8_t* to = &pixels[size_t(y * width + x) * 4];
            for (int i = 0; i < bytes; i++)
                to[i] = uint8_t(from[byteOrder == 0 ? i : bytes - 1 - i]);
        }
    return true;
}

inline bool OnX11() {
    const char* driver = getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "x11";
}

// What a tool (xprop, xwininfo, xdotool) prints.
inline std::string RunForText(const std::vector<std::string>& arguments) {
    std::string text;
    platform::OutputSink sink = [&](const void* bytes, int count) {
        text.append(static_cast<const char*>(bytes), size_t(count));
    };
    EXPECT_TRUE(platform::RunOsForOutput(arguments, nullptr, 0, &sink)) << arguments[0];
    return text;
}
