#pragma once
#include <cstdint>
#include <memory>

#include "graphics/FLOAT4.h"
#include "graphics/Forward.h"

// The pixels an effect reads and writes: four floats a pixel, rows from top to
// bottom, never padded. Whether colour is premultiplied is the producer's: an
// image's own pixels come straight, an effect's output premultiplied. Around the
// image everything is transparent black.
struct EFFECT_IMAGE {
    // Pixels of undefined value; a buffer of the same pixel count is kept. False,
    // leaving the image empty, for a side below 1 or memory that cannot be had.
    bool Create(int width, int height);
    // The image's bytes as they are over 255, so straight colour, with alpha 1
    // for an opaque image. False for an image without pixels.
    bool CreateFromImage(const SImage& image, int threads);
    void Free();

    FLOAT4* Row(int y) { return pixels.get() + size_t(y) * size_t(width); }
    const FLOAT4* Row(int y) const { return pixels.get() + size_t(y) * size_t(width); }
    // Transparent black outside the image.
    FLOAT4 Texel(int x, int y) const;
    // Bilinear between texel centres, u and v normalised over the image (0, 0
    // its top-left corner, 1, 1 its bottom-right one). A coordinate that is not a
    // number or infinite reads transparent black.
    FLOAT4 Sample(float u, float v) const;

    // Into the rows of B, G, R, A bytes: each channel saturated to 0..1 (not a
    // number gives 0) and rounded to the nearest byte.
    void WriteBgra(uint8_t* bytes, int stride, int threads) const;

    int width = 0;
    int height = 0;
    std::unique_ptr<FLOAT4[]> pixels;
};
