#pragma once
#include <cmath>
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
    FLOAT4 Texel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        return Row(y)[x];
    }
    // Bilinear between texel centres, u and v normalised over the image (0, 0
    // its top-left corner, 1, 1 its bottom-right one). A coordinate that is not a
    // number or infinite reads transparent black.
    FLOAT4 Sample(float u, float v) const;

    // Into the rows of B, G, R, A bytes: each channel saturated to 0..1 (not a
    // number gives 0) and rounded to the nearest byte.
    void WriteBgra(uint8_t* bytes, int stride, int threads) const;

    // Frees the pixels Create made, which it leaves unset: a large image's pages
    // are then first touched by the threads that write them.
    struct FREE_PIXELS {
        void operator()(FLOAT4* pixels) const;
    };

    int width = 0;
    int height = 0;
    std::unique_ptr<FLOAT4[], FREE_PIXELS> pixels;
};

// One row of an image blended at a fixed v, sampled along u: the same values as
// EFFECT_IMAGE::Sample at that v, for formulas that read many pixels at one v.
// A row never built reads transparent black.
struct EFFECT_ROW {
    // Reuses the row's buffer.
    void Build(const EFFECT_IMAGE& image, float v);
    FLOAT4 Sample(float u) const;

    int width = 0;
    std::unique_ptr<FLOAT4[]> texels; // width + 2: transparent at both ends
    int capacity = 0;
};

inline FLOAT4 EFFECT_IMAGE::Sample(float u, float v) const {
    float x = u * float(width) - 0.5f;
    float y = v * float(height) - 0.5f;
    // Also false for coordinates that are not numbers.
    if (!(x > -1.0f && x < float(width) && y > -1.0f && y < float(height))) return {};
    // Both are above -1, so the floor is the truncation of one more, less one.
    int column = int(x + 1.0f) - 1, row = int(y + 1.0f) - 1;
    float fx = x - float(column), fy = y - float(row);
    FLOAT4 a, b, c, d;
    if (column >= 0 && row >= 0 && column + 1 < width && row + 1 < height) {
        const FLOAT4* top = Row(row) + column;
        const FLOAT4* bottom = top + width;
        a = top[0], b = top[1], c = bottom[0], d = bottom[1];
    } else {
        a = Texel(column, row), b = Texel(column + 1, row);
        c = Texel(column, row + 1), d = Texel(column + 1, row + 1);
    }
    FLOAT4 upper = a + (b - a) * fx, lower = c + (d - c) * fx;
    return upper + (lower - upper) * fy;
}
