#include "graphics/EFFECT_IMAGE.h"

#include <cmath>
#include <new>

#include "graphics/ParallelRows.h"
#include "graphics/SImage.h"

namespace {

FLOAT4 Mix(const FLOAT4& from, const FLOAT4& to, float t) {
    return from * (1.0f - t) + to * t;
}

uint8_t ToByte(float value) {
    // Written so that a value that is not a number fails both tests and gives 0.
    if (!(value > 0.0f)) return 0;
    if (!(value < 1.0f)) return 255;
    return uint8_t(value * 255.0f + 0.5f);
}

} // namespace

bool EFFECT_IMAGE::Create(int newWidth, int newHeight) {
    if (pixels && newWidth > 0 && newHeight > 0 &&
        size_t(newWidth) * size_t(newHeight) == size_t(width) * size_t(height)) {
        width = newWidth;
        height = newHeight;
        return true;
    }
    Free();
    if (newWidth < 1 || newHeight < 1) return false;
    pixels.reset(new (std::nothrow) FLOAT4[size_t(newWidth) * size_t(newHeight)]);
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
            const uint8_t* source = image.pixels.get() + size_t(y) * size_t(image.stride);
            FLOAT4* target = Row(y);
            for (int x = 0; x < width; x++, source += 4)
                target[x] = {source[0] / 255.0f, source[1] / 255.0f, source[2] / 255.0f,
                             opaque ? 1.0f : source[3] / 255.0f};
        }
    });
    return true;
}

void EFFECT_IMAGE::Free() {
    pixels.reset();
    width = 0;
    height = 0;
}

FLOAT4 EFFECT_IMAGE::Texel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return Row(y)[x];
}

FLOAT4 EFFECT_IMAGE::Sample(float u, float v) const {
    float x = u * float(width) - 0.5f;
    float y = v * float(height) - 0.5f;
    // Also false for coordinates that are not numbers.
    if (!(x > -1.0f && x < float(width) && y > -1.0f && y < float(height))) return {};
    float left = std::floor(x), top = std::floor(y);
    int column = int(left), row = int(top);
    float fx = x - left, fy = y - top;
    return Mix(Mix(Texel(column, row), Texel(column + 1, row), fx),
               Mix(Texel(column, row + 1), Texel(column + 1, row + 1), fx), fy);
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
