#pragma once
#include <cmath>

#include "graphics/EffectShaders.h"
#include "graphics/ParallelRows.h"

// What the effect formulas share: the shading language's helpers and the loop
// that runs a formula over every pixel.

// 0..1; a value that is not a number gives 0, as on a graphics processor.
inline float Saturate(float v) {
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

inline float Frac(float v) {
    return v - std::floor(v);
}

inline float Luma(const FLOAT4& c, float r, float g, float b) {
    return c.r * r + c.g * g + c.b * b;
}

// (a red, a green, a blue, a).
inline FLOAT4 Premultiplied(float r, float g, float b, float a) {
    return {a * r, a * g, a * b, a};
}

// A formula's result as a drawing target keeps it.
inline FLOAT4 Stored(const FLOAT4& c) {
    return {Saturate(c.r), Saturate(c.g), Saturate(c.b), Saturate(c.a)};
}

// One pixel of input 0: its position, its uv (the pixel's centre over the
// image), its colour, and the second input's row at its v when the formula
// reads the second input there.
struct SHADE_PIXEL {
    int x = 0;
    int y = 0;
    float u = 0;
    float v = 0;
    FLOAT4 c;
    const FLOAT4* secondTexels = nullptr;  // of the same size: the pixel's row
    const EFFECT_ROW* secondRow = nullptr; // of another size: blended at v
};

// Transparent black without an image.
inline FLOAT4 SampleInput(const EFFECT_IMAGE* image, float u, float v) {
    return image ? image->Sample(u, v) : FLOAT4{};
}

// The second input at the pixel's uv.
inline FLOAT4 SampleSecond(const SHADE_PIXEL& p) {
    if (p.secondTexels) return p.secondTexels[p.x];
    return p.secondRow ? p.secondRow->Sample(p.u) : FLOAT4{};
}

// Whether a formula reads the second input at the pixel's uv.
enum class SecondInput { Unread, AtPixel };

// Runs formula(pixel) -> FLOAT4 over every pixel of input 0 into output, each
// channel saturated as a drawing target stores it.
template <SecondInput READS = SecondInput::Unread, class Formula>
void ShadePixels(const EFFECT_INPUTS& inputs, EFFECT_IMAGE* output, Formula formula) {
    const EFFECT_IMAGE& image = *inputs.image;
    const EFFECT_IMAGE* second = READS == SecondInput::AtPixel ? inputs.second : nullptr;
    bool sameSize = second && second->width == image.width && second->height == image.height;
    float width = float(image.width), height = float(image.height);
    ParallelRows(image.height, image.width, inputs.threads, [&](int first, int end) {
        EFFECT_ROW row;
        SHADE_PIXEL p;
        for (int y = first; y < end; y++) {
            const FLOAT4* source = image.Row(y);
            FLOAT4* target = output->Row(y);
            p.y = y;
            p.v = (float(y) + 0.5f) / height;
            if (sameSize) {
                p.secondTexels = second->Row(y);
            } else if (second) {
                row.Build(*second, p.v);
                p.secondRow = &row;
            }
            for (int x = 0; x < image.width; x++) {
                p.x = x;
                p.u = (float(x) + 0.5f) / width;
                p.c = source[x];
                target[x] = Stored(formula(p));
            }
        }
    });
}

// The formulas that live in files of their own.
void ShadeBlur(const EFFECT_INPUTS& inputs, const BLUR_CONSTANTS& k, EFFECT_IMAGE* output);
void ShadeCurve(const EFFECT_INPUTS& inputs, const OPACITY_CONSTANTS& k, EFFECT_IMAGE* output);
void ShadeFire(const EFFECT_INPUTS& inputs, const FIRE_CONSTANTS& k, EFFECT_IMAGE* output);
void ShadeRain(const EFFECT_INPUTS& inputs, const RAIN_CONSTANTS& k, EFFECT_IMAGE* output);
