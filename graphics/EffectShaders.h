#pragma once
#include <cstdint>

#include "core/geometry/MATRIX3X2F.h"

#include "graphics/EFFECT_IMAGE.h"
#include "graphics/FLOAT4.h"

// The pixel formulas of the custom effects, run on the processor over every
// pixel of an effect's first input. Each reads its colours as they come and
// writes its output premultiplied, each channel held to 0..1 as a drawing
// target holds it (a value that is not a number becomes 0).

// Effect numbers: the last byte of an effect's class id. 9 names no effect.
constexpr int kEffectBCS = 0x00;
constexpr int kEffectBlend = 0x01;
constexpr int kEffectBlur = 0x02;
constexpr int kEffectColorization = 0x03;
constexpr int kEffectCurve = 0x04;
constexpr int kEffectFire = 0x05;
constexpr int kEffectFlame = 0x06;
constexpr int kEffectGrain = 0x07;
constexpr int kEffectGrayscale = 0x08;
constexpr int kEffectLUT = 0x0A;
constexpr int kEffectParallax = 0x0B;
constexpr int kEffectRain = 0x0C;
constexpr int kEffectSoftLight = 0x0D;
constexpr int kEffectTint = 0x0E;
// The chain-only container, which has no formula.
constexpr int kEffectChain = 0xFF;

// Values of "_fusion" for fire and rain; any other value is the default.
constexpr float kFusionAddition = 1.0f;
constexpr float kFusionMask = 2.0f;

// The constant buffers, laid out byte for byte as the effect classes keep them.
// Blend, curve, grayscale and soft light have the opacity alone.
struct OPACITY_CONSTANTS {
    float opacity = 1;
};
struct BCS_CONSTANTS {
    float opacity = 1;
    float brightness = 0;
    float contrast = 1;
    float saturation = 1;
};
struct BLUR_CONSTANTS {
    float opacity = 1;
    float size = 0; // the reach of the samples, in widths and heights of the input
    float aspect = 1;
};
struct COLORIZATION_CONSTANTS {
    float opacity = 1;
    float smoothMin = 0.45f;
    float smoothLen = 0.1f;
    float reserved = 0;
    FLOAT4 shadowColor = {1, 1, 1, 1};
    FLOAT4 highlightColor = {1, 1, 1, 1};
};
struct FIRE_CONSTANTS {
    float opacity = 1;
    float fusion = 0;
    float speed = 1;
    float time = 1;
    float scaleX = 1;
    float scaleY = 1;
    float ratio = 1;
};
struct FLAME_CONSTANTS {
    float opacity = 1;
    float speed = 1;
    float time = 1;
    float scale = 1;
    float gameWidth = 1820;
    float gameHeight = 1024;
};
struct GRAIN_CONSTANTS {
    float opacity = 1; // not read by the formula
    float gain = 0.05f;
    float delta = 0; // not read by the formula
};
struct LUT_CONSTANTS {
    float opacity = 1;
    float row = 0;
};
struct PARALLAX_CONSTANTS {
    float opacity = 1;
    float x = 0;
    float y = 0;
    float scale = 0;
    float focus = 0;
    float ratio = 0;
};
struct RAIN_CONSTANTS {
    float opacity = 1;
    float fusion = 0;
    int32_t count = 5;
    float distance = 500;
    FLOAT4 lightColor = {0.5f, 0.5f, 0.5f, 1};
    float vertical = 0;
    float time = 1;
    float scaleX = 1; // uploaded, not read by the formula
    float scaleY = 1;
};
struct TINT_CONSTANTS {
    float opacity = 1;
    float reserved[3] = {0, 0, 0};
    FLOAT4 color = {0, 0, 0, 1};
};

// The most rain passes run, whatever "_count" asks: the effect page asks for 20
// at most, and a count from damaged bytes must not stall drawing.
constexpr int kMaxRainPasses = 100;

// What an effect reads besides its constants.
struct EFFECT_INPUTS {
    // Input 0; the output takes its size and uv is normalised over it.
    const EFFECT_IMAGE* image = nullptr;
    // Input 1, sampled at input 0's uv; null reads transparent black.
    const EFFECT_IMAGE* second = nullptr;
    // Maps a position in input 0's pixels to the scene (the flame's waves).
    MATRIX3X2F scene;
    // The most threads to use; 0 is one per processor.
    int threads = 0;
};

// Runs the formula of effect number over every pixel of input 0 into output,
// which is made at input 0's size (keeping its buffer when it has the pixel
// count). constants holds the effect's buffer. False, and output left empty, for
// a number without a formula, no input 0 or an output that cannot be had.
bool RunEffectShader(int number, const EFFECT_INPUTS& inputs, const void* constants,
                     EFFECT_IMAGE* output);
