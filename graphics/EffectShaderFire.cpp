#include <cmath>

#include "graphics/EffectShading.h"

// Flames from value noise: a slow field bends a faster one that rises with the
// clock, and the heat it gives falls off with height, from white through
// yellow and orange to dark red and nothing.
namespace {

constexpr int kOctaves = 5;
constexpr float kOctaveFrequency = 2.7f;
constexpr float kOctaveAmplitude = 0.47f;

// One value from 0 to 1 for each cell corner.
float Hash(float x, float y) {
    return Frac(std::sin(std::cos(x * 12.9898f + y * 12.1414f)) * 83758.5f);
}

float Noise(float x, float y) {
    float cx = std::floor(x), cy = std::floor(y);
    float fx = x - cx, fy = y - cy;
    float wx = fx * fx * (3.0f - 2.0f * fx), wy = fy * fy * (3.0f - 2.0f * fy);
    float top = Hash(cx, cy) + (Hash(cx + 1.0f, cy) - Hash(cx, cy)) * wx;
    float bottom = Hash(cx, cy + 1.0f) + (Hash(cx + 1.0f, cy + 1.0f) - Hash(cx, cy + 1.0f)) * wx;
    return top + (bottom - top) * wy;
}

// From 0 to about 1.84.
float Field(float x, float y) {
    float sum = 0, amplitude = 1, frequency = 1;
    for (int i = 0; i < kOctaves; i++) {
        sum += amplitude * Noise(x * frequency, y * frequency);
        frequency *= kOctaveFrequency;
        amplitude *= kOctaveAmplitude;
    }
    return sum;
}

// x grows to the right with the picture's proportions, y from the bottom (0)
// to the top (1).
FLOAT4 FireColor(float x, float y, float time) {
    float bend = Field(x * 2.0f, y * 2.0f - time * 0.8f);
    float body = Field(x * 3.0f + bend, y * 2.5f - time * 1.6f);
    float heat = Saturate(body * 0.8f - y * 1.3f + 0.1f);
    float heat2 = heat * heat;
    return {Saturate(heat * 1.8f), Saturate(heat2 * 1.5f - 0.05f),
            Saturate(heat2 * heat2 * 1.6f - 0.45f), 1.0f};
}

} // namespace

void ShadeFire(const EFFECT_INPUTS& inputs, const FIRE_CONSTANTS& k, EFFECT_IMAGE* output) {
    float time = k.speed * k.time;
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        FLOAT4 fire = FireColor(p.u * k.scaleX * k.ratio, 1.0f - p.v * k.scaleY, time);
        if (k.fusion == kFusionMask)
            return Premultiplied(fire.r, fire.g, fire.b, p.c.r * k.opacity);
        if (k.fusion == kFusionAddition)
            return Premultiplied(fire.r + p.c.r, fire.g + p.c.g, fire.b + p.c.b, k.opacity);
        return Premultiplied(fire.r, fire.g, fire.b, k.opacity);
    });
}
