#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <stdlib.h>
#include <string>

#include "core/io/SMem.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"

// Reading back what a context drew. With VARNOK_PICTURES naming a folder, the
// pictures the tests draw are also saved there as PNG files, to be looked at.

// The pixel at (x, y) as 0xAABBGGRR, from a straight R, G, B, A image.
inline uint32_t PixelAt(const SImage& image, int x, int y) {
    const uint8_t* pixel = image.pixels.get() + size_t(y) * image.stride + size_t(x) * 4;
    return uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16 |
           uint32_t(pixel[3]) << 24;
}

// The context's whole picture.
inline std::unique_ptr<SImage> ReadAll(SGpu& gpu) {
    auto image = std::make_unique<SImage>();
    EXPECT_TRUE(gpu.ReadPixels(image.get(), nullptr));
    return image;
}

// Pixels of the image in the rectangle whose alpha is not 0.
inline int CountCovered(const SImage& image, int x, int y, int w, int h) {
    int covered = 0;
    for (int row = y; row < y + h; row++)
        for (int column = x; column < x + w; column++)
            covered += (PixelAt(image, column, row) >> 24) != 0;
    return covered;
}

inline void SavePicture(const SImage& image, const std::string& name) {
    const char* folder = getenv("VARNOK_PICTURES");
    if (!folder || !*folder) return;
    SMem png;
    int size = 0;
    ASSERT_TRUE(image.SavePng(&png, &size, /*grey=*/false));
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
}
