/*
 * Both pixel helpers find a pixel by row stride and four bytes per pixel, without checking bounds,
 * so callers must keep x and y inside the image.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/SImage.h"

// Reading and writing single pixels of an image as 0xAABBGGRR, and its bytes.
inline uint32_t PixelAt(const SImage& image, int x, int y) {
    const uint8_t* p = image.pixels.get() + size_t(y) * size_t(image.stride) + size_t(x) * 4;
    // Byte 0 lands in the low bits: bytes 11 22 33 44 give 0x44332211.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void SetPixel(SImage& image, int x, int y, uint32_t color) {
    uint8_t* p = image.pixels.get() + size_t(y) * size_t(image.stride) + size_t(x) * 4;
    for (int i = 0; i < 4; i++)
        p[i] = uint8_t(color >> (8 * i));
}

inline std::vector<uint8_t> PixelsOf(const SImage& image) {
    return std::vector<uint8_t>(image.pixels.get(), image.pixels.get() + image.byteSize);
}
