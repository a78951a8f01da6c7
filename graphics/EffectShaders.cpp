/*
 * Turns an effect number and a block of raw constant bytes into a finished output image.
 * RunEffectShader looks the number up, makes the output at input 0's size and calls the wrapper,
 * which copies the bytes into the record its formula takes. The formulas written out here hand a
 * lambda to ShadePixels, which calls it for each pixel from several row bands at once, so a lambda
 * may only read what it captures. ShadePixels also saturates the result, so a lambda may return
 * values outside 0..1.
 */
#include "graphics/EffectShaders.h"

#include <algorithm>
#include <cstring>

#include "graphics/EffectShading.h"

namespace {

// Brightness and contrast, then saturation around the luma.
void ShadeBCS(const EFFECT_INPUTS& inputs, const BCS_CONSTANTS& k, EFFECT_IMAGE* output) {
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        auto adjust = [&](float c) {
            // Contrast pivots on 0.5, so mid grey moves by brightness alone: 0.6 at contrast 2 and
            // brightness 0.1 gives 0.1 * 2 + 0.1 + 0.5 = 0.8.
            return Saturate((c - 0.5f) * k.contrast + k.brightness + 0.5f);
        };
        float r = adjust(p.c.r), g = adjust(p.c.g), b = adjust(p.c.b);
        // Taken from the adjusted, already clamped channels. The weights add up to 1, so a grey
        // pixel stays grey at any saturation.
        float lum = r * 0.2126f + g * 0.7152f + b * 0.0722f;
        auto saturate = [&](float c) { return Saturate((c - lum) * k.saturation + lum); };
        return Premultiplied(saturate(r), saturate(g), saturate(b), p.c.a * k.opacity);
    });
}

void ShadeBlend(const EFFECT_INPUTS& inputs, const OPACITY_CONSTANTS& k, EFFECT_IMAGE* output) {
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        return Premultiplied(p.c.r, p.c.g, p.c.b, p.c.a * k.opacity);
    });
}

// The luma tints from the shadow colour to the highlight colour across the
// smooth band.
void ShadeColorization(const EFFECT_INPUTS& inputs, const COLORIZATION_CONSTANTS& k,
                       EFFECT_IMAGE* output) {
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        float lum = Luma(p.c, 0.2126f, 0.7152f, 0.0722f);
        // The inner clamp holds everything below smoothMin at 0. With smoothMin 0.45 and smoothLen
        // 0.1, a luma of 0.5 gives t = 0.5. A zero length becomes a hard step: above smoothMin the
        // quotient is infinite and gives 1, otherwise 0 / 0 gives 0.
        float t = Saturate(Saturate(lum - k.smoothMin) / k.smoothLen);
        FLOAT4 tint = k.shadowColor * (1.0f - t) + k.highlightColor * t;
        return Premultiplied(lum * tint.r, lum * tint.g, lum * tint.b, p.c.a * k.opacity);
    });
}

// Only the half-transparent edge moves: two waves read from the flame texture
// at the pixel's place in the scene.
void ShadeFlame(const EFFECT_INPUTS& inputs, const FLAME_CONSTANTS& k, EFFECT_IMAGE* output) {
    const MATRIX3X2F& m = inputs.scene;
    float time = k.speed * k.time;
    auto wave = [&](float u, float v) { return SampleInput(inputs.second, u, v).r; };
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        FLOAT4 c = p.c;
        if (c.a == 0.0f) return FLOAT4{};
        if (c.a < 1.0f) {
            float x = float(p.x) + 0.5f, y = float(p.y) + 0.5f;
            // The division by the game size and the scale make the wave pattern belong to the
            // scene, so an image that moves slides through it.
            float xs = (x * m.m11 + y * m.m21 + m.dx) / k.gameWidth * k.scale;
            float ys = (x * m.m12 + y * m.m22 + m.dy) / k.gameHeight * k.scale;
            // Frac makes the texture repeat; a coordinate outside the image would otherwise read
            // transparent black. Time shifts only the vertical coordinate, so the waves scroll.
            float waveA =
                std::min(1.0f, 2.21f * wave(Frac(3.6f * (xs + 0.04f * std::sin(12.127f * ys) *
                                                                  std::cos(5.21f * xs))),
                                            1.0f - Frac((-2.3f * ys - time) / 2.0f)));
            float waveB =
                std::min(1.0f, 2.6f * wave(Frac(3.25f * (xs + 0.0053f * std::sin(32.127f * ys))),
                                           1.0f - Frac((-2.0f * ys - 3.527f * time) / 2.0f)));
            // With both waves in 0..1 the factor stays in 0..1, so alpha can only fall: 0.5 and
            // 0.5 give 0.2 + 0.3 = 0.5. Without a flame texture both waves are 0 and the factor is
            // 0.6.
            c.a *= 0.4f * waveA + 0.6f * (1.0f - waveB);
        }
        return Premultiplied(c.r, c.g, c.b, c.a * k.opacity);
    });
}

// Every channel, alpha included, moves toward the grain texture by the gain.
void ShadeGrain(const EFFECT_INPUTS& inputs, const GRAIN_CONSTANTS& k, EFFECT_IMAGE* output) {
    // AtPixel is what makes ShadePixels prepare the second input's row; without it SampleSecond
    // would return transparent black.
    ShadePixels<SecondInput::AtPixel>(inputs, output, [&](const SHADE_PIXEL& p) {
        FLOAT4 n = SampleSecond(p);
        return p.c + (n - p.c) * k.gain;
    });
}

void ShadeGrayscale(const EFFECT_INPUTS& inputs, const OPACITY_CONSTANTS& k, EFFECT_IMAGE* output) {
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        // These weights differ from the luma weights used for saturation and colorization, so the
        // greys of the effects don't match.
        float lum = Luma(p.c, 0.3f, 0.59f, 0.11f);
        return Premultiplied(lum, lum, lum, p.c.a * k.opacity);
    });
}

// Each channel looks itself up in its own channel of one row of the table.
void ShadeLUT(const EFFECT_INPUTS& inputs, const LUT_CONSTANTS& k, EFFECT_IMAGE* output) {
    EFFECT_ROW table;
    // One row serves all pixels, so it is blended once, before the threads share it. Without a
    // table the colour reads black while alpha is kept.
    if (inputs.second) table.Build(*inputs.second, k.row);
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        // The factor keeps a full channel off the row's transparent end: in a table 256 wide, 1.0
        // lands at 254.48, between the last two texels, where an unscaled 1.0 would land at 255.5
        // and blend half with nothing.
        float r = table.Sample(p.c.r * 0.996f).r;
        float g = table.Sample(p.c.g * 0.996f).g;
        float b = table.Sample(p.c.b * 0.996f).b;
        return Premultiplied(r, g, b, p.c.a * k.opacity);
    });
}

// The input shifts by the depth's distance from the focus.
void ShadeParallax(const EFFECT_INPUTS& inputs, const PARALLAX_CONSTANTS& k, EFFECT_IMAGE* output) {
    const EFFECT_IMAGE& image = *inputs.image;
    ShadePixels<SecondInput::AtPixel>(inputs, output, [&](const SHADE_PIXEL& p) {
        float z = SampleSecond(p).r;
        float shift = (z - k.focus) * k.scale;
        // Depth equal to the focus leaves the pixel in place. A depth of 0.75 with focus 0.5,
        // scale 0.1 and x 1 reads 0.025 of the width to the right; reads past the edge come back
        // transparent.
        FLOAT4 c = image.Sample(p.u + shift * k.x, p.v + shift * k.ratio * k.y);
        return Premultiplied(c.r, c.g, c.b, c.a * k.opacity);
    });
}

// The soft-light blend of the pixel over the backdrop, faded by alpha and
// opacity; always opaque.
void ShadeSoftLight(const EFFECT_INPUTS& inputs, const OPACITY_CONSTANTS& k, EFFECT_IMAGE* output) {
    ShadePixels<SecondInput::AtPixel>(inputs, output, [&](const SHADE_PIXEL& p) {
        FLOAT4 g = SampleSecond(p);
        float weight = p.c.a * k.opacity;
        auto blend = [&](float c, float backdrop) {
            // A colour of 0.5 leaves the backdrop unchanged, darker ones lower it and lighter ones
            // raise it: over a backdrop of 0.5, colours 0, 0.5 and 1 give 0.25, 0.5 and 0.75.
            float soft = backdrop * backdrop * (1.0f - 2.0f * c) + 2.0f * c * backdrop;
            return soft * weight + backdrop * (1.0f - weight);
        };
        return FLOAT4{blend(p.c.r, g.r), blend(p.c.g, g.g), blend(p.c.b, g.b), 1.0f};
    });
}

// Every visible pixel takes the colour, whatever its own alpha.
void ShadeTint(const EFFECT_INPUTS& inputs, const TINT_CONSTANTS& k, EFFECT_IMAGE* output) {
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        if (p.c.a == 0.0f) return FLOAT4{};
        return Premultiplied(k.color.r, k.color.g, k.color.b, k.opacity * k.color.a);
    });
}

using Shader = void (*)(const EFFECT_INPUTS& inputs, const void* constants, EFFECT_IMAGE* output);

// A formula run on the constant buffer read as its effect's record; the bytes
// may lie anywhere.
template <class CONSTANTS, void (*FORMULA)(const EFFECT_INPUTS&, const CONSTANTS&, EFFECT_IMAGE*)>
void Run(const EFFECT_INPUTS& inputs, const void* constants, EFFECT_IMAGE* output) {
    // No length is passed, so constants must hold at least sizeof k bytes; they replace the
    // record's defaults entirely.
    CONSTANTS k;
    std::memcpy(&k, constants, sizeof k);
    FORMULA(inputs, k, output);
}

// The template ties each formula to its record type, so a mismatched pair does not compile, but
// nothing checks that the number's buffer really has that layout. Null marks a number without a
// formula, the chain container included.
Shader FindShader(int number) {
    switch (number) {
    case kEffectBCS:
        return Run<BCS_CONSTANTS, ShadeBCS>;
    case kEffectBlend:
        return Run<OPACITY_CONSTANTS, ShadeBlend>;
    case kEffectBlur:
        return Run<BLUR_CONSTANTS, ShadeBlur>;
    case kEffectColorization:
        return Run<COLORIZATION_CONSTANTS, ShadeColorization>;
    case kEffectCurve:
        return Run<OPACITY_CONSTANTS, ShadeCurve>;
    case kEffectFire:
        return Run<FIRE_CONSTANTS, ShadeFire>;
    case kEffectFlame:
        return Run<FLAME_CONSTANTS, ShadeFlame>;
    case kEffectGrain:
        return Run<GRAIN_CONSTANTS, ShadeGrain>;
    case kEffectGrayscale:
        return Run<OPACITY_CONSTANTS, ShadeGrayscale>;
    case kEffectLUT:
        return Run<LUT_CONSTANTS, ShadeLUT>;
    case kEffectParallax:
        return Run<PARALLAX_CONSTANTS, ShadeParallax>;
    case kEffectRain:
        return Run<RAIN_CONSTANTS, ShadeRain>;
    case kEffectSoftLight:
        return Run<OPACITY_CONSTANTS, ShadeSoftLight>;
    case kEffectTint:
        return Run<TINT_CONSTANTS, ShadeTint>;
    default:
        return nullptr;
    }
}

} // namespace

bool RunEffectShader(int number, const EFFECT_INPUTS& inputs, const void* constants,
                     EFFECT_IMAGE* output) {
    Shader shader = FindShader(number);
    // Create comes last because it needs the image's size and may drop the output's old pixels. A
    // missing second input is no failure, and output itself must not be null.
    if (!shader || !inputs.image || !inputs.image->pixels || !constants ||
        !output->Create(inputs.image->width, inputs.image->height)) {
        output->Free();
        return false;
    }
    // Create leaves the pixel values undefined, so a formula has to write every pixel.
    shader(inputs, constants, output);
    return true;
}
