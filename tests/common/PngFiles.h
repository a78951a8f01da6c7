#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/io/SMem.h"
#include "graphics/SImage.h"

// The picture written as a PNG file at the OS path, its folders made.
inline void WritePngFile(const std::string& osPath, const SImage& image) {
    SMem png;
    ASSERT_TRUE(image.SavePng(&png, nullptr, /*grey=*/false));
    std::filesystem::create_directories(std::filesystem::path(osPath).parent_path());
    std::ofstream(osPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
}

// An opaque w x h picture of one colour (0xBBGGRR) written as a PNG file.
inline void WriteOpaquePng(const std::string& osPath, int w, int h, uint32_t color = 0) {
    constexpr int kChannels = 3;
    constexpr int kBitsPerChannel = 8;
    SImage image;
    ASSERT_TRUE(image.Create(w, h, SImage::kKindOpaque));
    for (int i = 0; i < image.pixelCount; i++)
        for (int c = 0; c < kChannels; c++)
            image.pixels[size_t(i) * 4 + size_t(c)] = uint8_t(color >> (kBitsPerChannel * c));
    WritePngFile(osPath, image);
}
