#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/EffectShading.h"

// Streaks read from the noise texture at a few scales, each pass farther away,
// stronger toward the bottom of the picture.
namespace {

// v^29 by squaring.
float Power29(float v) {
    float v2 = v * v, v4 = v2 * v2, v8 = v4 * v4, v16 = v8 * v8;
    return v16 * v8 * v4 * v;
}

// The scale of each pass: the distance grows by 3.5 "_distance" a pass.
std::vector<float> PassScales(const RAIN_CONSTANTS& k) {
    std::vector<float> scales;
    float distance = k.distance;
    for (int i = 0; i < std::min(k.count, kMaxRainPasses); i++) {
        scales.push_back(std::pow(distance, 0.45f) + 0.25f);
        distance += k.distance * 3.5f;
    }
    return scales;
}

} // namespace

void ShadeRain(const EFFECT_INPUTS& inputs, const RAIN_CONSTANTS& k, EFFECT_IMAGE* output) {
    std::vector<float> scales = PassScales(k);
    const EFFECT_IMAGE* noise = inputs.second;
    FLOAT4 light = k.lightColor + FLOAT4{0.25f, 0.25f, 0.25f, 0.25f};
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        float u = p.u, w = 1.0f - p.v, t = k.time;
        float px = k.vertical == 0.0f ? 1.5f * u + w / 2.0f - 0.1f * t : 1.5f * u + 1.5f;
        float py = 0.05f * w + 0.12f * t;
        float cap = 0.4f * w + 0.05f;
        FLOAT4 sum;
        for (float s : scales) {
            float ax = std::fabs(px * s), ay = std::fabs(py * s);
            float n = SampleInput(noise, Frac(ax * 0.5f), 1.0f - Frac(ay * 0.5f)).r +
                      SampleInput(noise, Frac(ax * 0.284f), 1.0f - Frac(ay * 0.284f)).g;
            float v = std::min(cap, 140.0f * Power29(std::fabs(n) / 2.0f));
            sum += light * v;
        }
        float r = Saturate(sum.r), g = Saturate(sum.g), b = Saturate(sum.b);
        if (k.fusion == kFusionMask)
            return Premultiplied(r * p.c.r, g * p.c.r, b * p.c.r, p.c.r * k.opacity);
        if (k.fusion == kFusionAddition)
            return Premultiplied(r + p.c.r, g + p.c.g, b + p.c.b, k.opacity);
        return Premultiplied(r, g, b, k.opacity);
    });
}
