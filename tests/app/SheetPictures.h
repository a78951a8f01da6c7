#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "common/ImagePixels.h"
#include "core/base/REC2.h"
#include "graphics/SImage.h"

// Pixels of the rectangle within a step of the colour (0xBBGGRR) in each channel:
// how much of a picture of one colour a sheet shows.
inline int CountNearColor(const SImage& image, const REC2& rect, uint32_t color) {
    constexpr int kTolerance = 2;
    constexpr int kChannels = 3;
    int count = 0;
    for (int y = std::max(rect.y, 0); y < rect.y + rect.h && y < image.height; y++)
        for (int x = std::max(rect.x, 0); x < rect.x + rect.w && x < image.width; x++) {
            const uint32_t pixel = PixelAt(image, x, y);
            bool near = true;
            for (int c = 0; c < kChannels; c++)
                near &= std::abs(int((pixel >> (8 * c)) & 0xFF) - int((color >> (8 * c)) & 0xFF)) <=
                        kTolerance;
            count += near ? 1 : 0;
        }
    return count;
}
