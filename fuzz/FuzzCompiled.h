#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzCheck.h"
#include "FuzzMem.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"

// Fixture pictures for the compiler targets, and the check of what they compiled.

// A PNG of the size, opaque but for its first pixel when holed.
inline void WriteFuzzPicture(const std::filesystem::path& path, int width, int height,
                             bool holed) {
    SImage image;
    image.Create(width, height, SImage::kKindAlpha);
    for (int i = 0; i < image.byteSize; i++)
        image.pixels[size_t(i)] = uint8_t(i % 4 == 3 ? 255 : i * 13 + 5);
    if (holed) image.pixels[3] = 0;
    SMem png;
    image.SavePng(&png, nullptr, false);
    png.SaveFile(platform::ToInternalPath(path.c_str()).c_str());
}

// Every slot the body lists lies inside it and points into its graphics.
inline void CheckGraphicsSlots(const SMem& game, const SMem& graphics) {
    constexpr uint32_t kLiveSlot = 0xFFFFFFFF;
    for (int32_t position : game.GetOffsets()) {
        FuzzCheck(position >= 0 && position + 6 <= game.GetSize(), "a slot lies in the body");
        const uint32_t offset = ReadU32(game, position);
        FuzzCheck(offset != kLiveSlot && offset <= uint32_t(graphics.GetSize()),
                  "a slot points into the graphics");
    }
}
