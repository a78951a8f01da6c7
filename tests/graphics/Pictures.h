#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <random>
#include <stdlib.h>
#include <string>

#include "common/ImagePixels.h"
#include "core/io/SMem.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"

// Reading back what a context drew. With VARNOK_PICTURES naming a folder, the
// pictures the tests draw are also saved there as PNG files, to be looked at.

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

// A test with an off-screen context of that size in a frame, cleared to transparent.
template <int Width, int Height> class OffscreenFrame : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gpu.InitOffscreen(Width, Height));
        ASSERT_TRUE(m_gpu.BeginDraw());
        m_gpu.Clear(SGpu::kTransparent);
    }
    void TearDown() override { m_gpu.EndDraw(); }

    SGpu m_gpu;
};

inline void SavePicture(const SImage& image, const std::string& name) {
    const char* folder = getenv("VARNOK_PICTURES");
    if (!folder || !*folder) return;
    SMem png;
    int size = 0;
    ASSERT_TRUE(image.SavePng(&png, &size, /*grey=*/false));
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
}

// Straight random colours: about a third of the pixels opaque, some fully
// transparent, the rest anything between.
inline std::unique_ptr<SImage> RandomImage(int width, int height, uint32_t seed) {
    auto image = std::make_unique<SImage>();
    image->Create(width, height, SImage::kKindAlpha);
    std::mt19937 random(seed);
    for (int i = 0; i < image->byteSize; i += 4) {
        for (int c = 0; c < 3; c++)
            image->pixels[size_t(i + c)] = uint8_t(random());
        int kind = int(random() % 8);
        image->pixels[size_t(i + 3)] = uint8_t(kind < 3 ? 255 : kind == 3 ? 0 : random());
    }
    return image;
}
