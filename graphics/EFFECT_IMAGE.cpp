/*
 * Holds images as float pixels, filled from byte images and written back as BGRA bytes, with the
 * rows shared out by ParallelRows. For filtered reading, EFFECT_ROW::Build blends two image rows
 * into one for a given v, and Sample then blends along that row for each u. Build must therefore
 * come before Sample. Beyond the image's edges samples fade to zero.
 */
#include "graphics/EFFECT_IMAGE.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "graphics/ParallelRows.h"
#include "graphics/SImage.h"

namespace {

uint8_t ToByte(float value) {
    // Written so that a value that is not a number fails both tests and gives 0.
    if (!(value > 0.0f)) return 0;
    if (!(value < 1.0f)) return 255;
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 128.
    return uint8_t(value * 255.0f + 0.5f);
}

} // namespace

bool EFFECT_IMAGE::Create(int newWidth, int newHeight) {
    // An equal pixel count reuses the storage, so 200 by 100 can become 100 by 200 without
    // allocating. The old pixels remain until overwritten.
    if (pixels && newWidth > 0 && newHeight > 0 &&
        size_t(newWidth) * size_t(newHeight) == size_t(width) * size_t(height)) {
        width = newWidth;
        height = newHeight;
        return true;
    }
    Free();
    size_t count = size_t(newWidth) * size_t(newHeight);
    if (newWidth < 1 || newHeight < 1 || count > SIZE_MAX / sizeof(FLOAT4)) return false;
    // Raw storage: FLOAT4 would zero every pixel, which the writer then overwrites.
    pixels.reset(static_cast<FLOAT4*>(::operator new[](count * sizeof(FLOAT4), std::nothrow)));
    if (!pixels) return false;
    width = newWidth;
    height = newHeight;
    return true;
}

bool EFFECT_IMAGE::CreateFromImage(const SImage& image, int threads) {
    if (!image.pixels || !Create(image.width, image.height)) return false;
    bool opaque = image.kind != SImage::kKindAlpha;
    ParallelRows(height, width, threads, [&](int first, int end) {
        for (int y = first; y < end; y++) {
            // Rows are found by stride, so padding after the pixels is skipped.
            const uint8_t* source = image.pixels.get() + size_t(y) * size_t(image.stride);
            FLOAT4* target = Row(y);
            for (int x = 0; x < width; x++, source += 4)
                target[x] = {source[0] / 255.0f, source[1] / 255.0f, source[2] / 255.0f,
                             opaque ? 1.0f : source[3] / 255.0f};
        }
    });
    return true;
}

// Pairs with the raw operator new[] in Create.
void EFFECT_IMAGE::FREE_PIXELS::operator()(FLOAT4* pixels) const {
    ::operator delete[](pixels);
}

void EFFECT_IMAGE::Free() {
    pixels.reset();
    width = 0;
    height = 0;
}

void EFFECT_ROW::Build(const EFFECT_IMAGE& image, float v) {
    if (capacity < image.width + 2) {
        texels.reset(new FLOAT4[size_t(image.width) + 2]);
        capacity = image.width + 2;
    }
    width = image.width;
    float y = v * float(image.height) - 0.5f;
    // Also catches a v that is not a number.
    if (!(y > -1.0f && y < float(image.height))) {
        std::fill(texels.get(), texels.get() + width + 2, FLOAT4{});
        return;
    }
    // Adding 1 before the cut rounds down below zero too: y -0.25 gives row -1 and fy 0.75. Texel
    // is thus asked for rows just outside the image.
    int row = int(y + 1.0f) - 1;
    float fy = y - float(row);
    // These zero texels at both ends let Sample blend at the edges without special cases.
    texels[0] = texels[size_t(width) + 1] = {};
    for (int x = 0; x < width; x++) {
        FLOAT4 upper = image.Texel(x, row), lower = image.Texel(x, row + 1);
        texels[size_t(x) + 1] = upper + (lower - upper) * fy;
    }
}

FLOAT4 EFFECT_ROW::Sample(float u) const {
    float x = u * float(width) - 0.5f;
    if (width == 0 || !(x > -1.0f && x < float(width))) return {};
    // With width 4 and u 0.25, x is 0.5, column 1 and fx 0.5: halfway between the first two
    // pixels.
    int column = int(x + 1.0f); // one past, as the texels start with the edge
    float fx = x + 1.0f - float(column);
    const FLOAT4& a = texels[size_t(column)];
    return a + (texels[size_t(column) + 1] - a) * fx;
}

void EFFECT_IMAGE::WriteBgra(uint8_t* bytes, int stride, int threads) const {
    ParallelRows(height, width, threads, [&](int first, int end) {
        for (int y = first; y < end; y++) {
            const FLOAT4* source = Row(y);
            uint8_t* target = bytes + size_t(y) * size_t(stride);
            for (int x = 0; x < width; x++, target += 4) {
                target[0] = ToByte(source[x].b);
                target[1] = ToByte(source[x].g);
                target[2] = ToByte(source[x].r);
                target[3] = ToByte(source[x].a);
            }
        }
    });
}
