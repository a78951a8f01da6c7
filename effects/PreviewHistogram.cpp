/*
 * Fills the histogram image with an opaque background, then has the picture draw its histogram
 * over it.
 */
#include "effects/PreviewHistogram.h"

#include <cstddef>
#include <cstdint>

#include "graphics/SImage.h"

namespace {

constexpr uint32_t kBackground = 0x282828;
constexpr uint8_t kOpaqueAlpha = 255;
constexpr int kPixelBytes = 4;

} // namespace

bool DrawPreviewHistogram(const SImage& picture, SImage& histogram) {
    if (!picture.pixels || !histogram.pixels) return false;
    for (int y = 0; y < histogram.height; y++) {
        // Rows are found by stride, which may exceed width * 4.
        uint8_t* pixel = histogram.pixels.get() + size_t(y) * size_t(histogram.stride);
        for (int x = 0; x < histogram.width; x++, pixel += kPixelBytes) {
            // Each cast keeps the low byte, 0x28 or 40 every time.
            pixel[0] = uint8_t(kBackground);
            pixel[1] = uint8_t(kBackground >> 8);
            pixel[2] = uint8_t(kBackground >> 16);
            pixel[3] = kOpaqueAlpha;
        }
    }
    return picture.DrawHistogram(&histogram);
}
