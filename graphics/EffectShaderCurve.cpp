#include <algorithm>

#include "core/geometry/Color.h"
#include "graphics/EffectShading.h"

// The curve map's top row holds three tables: lightness in red, saturation in
// green, and a hue shift as blue (forward) or alpha (back). The colour goes to
// hue, saturation and lightness, each is looked up, and it comes back.
namespace {

constexpr float kHueShift = 0.703125f; // 360 / 512: a texel's worth of hue
constexpr float kThird = 1.0f / 3.0f;

struct HSL {
    float h = 0;
    float s = 0;
    float l2 = 0; // twice the lightness
};

HSL ToHsl(float r, float g, float b) {
    float high = std::max({r, g, b}), low = std::min({r, g, b});
    float d = high - low;
    HSL hsl;
    hsl.l2 = high + low;
    if (!(d > 0.0f)) return hsl;
    hsl.s = hsl.l2 <= 1.0f ? d / hsl.l2 : d / (2.0f - hsl.l2);
    if (high == r)
        hsl.h = (g - b) / (6.0f * d);
    else if (high == g)
        hsl.h = (b - r) / (6.0f * d) + kThird;
    else
        hsl.h = (r - g) / (6.0f * d) + 2.0f * kThird;
    if (hsl.h < 0.0f) hsl.h += 1.0f;
    if (hsl.h > 1.0f) hsl.h -= 1.0f;
    return hsl;
}

} // namespace

void ShadeCurve(const EFFECT_INPUTS& inputs, const OPACITY_CONSTANTS& k, EFFECT_IMAGE* output) {
    EFFECT_ROW map; // the top row, read at its centre
    if (inputs.second) map.Build(*inputs.second, 0.5f / float(inputs.second->height));
    auto read = [&](float x) { return map.Sample(x); };
    ShadePixels(inputs, output, [&](const SHADE_PIXEL& p) {
        HSL hsl = ToHsl(p.c.r, p.c.g, p.c.b);
        float l = read(hsl.l2 * 255.0f / 1022.0f).r;
        float s = read(hsl.s * 255.0f / 511.0f).g;
        float a = p.c.a * k.opacity;
        if (s == 0.0f) return Premultiplied(l, l, l, a);
        FLOAT4 shift = read(hsl.h * 359.0f / 511.0f);
        float h = Frac(hsl.h - (shift.b - shift.a) * kHueShift);
        float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
        float base = 2.0f * l - q;
        return Premultiplied(HueToChannel(base, q, h + kThird), HueToChannel(base, q, h),
                             HueToChannel(base, q, h - kThird), a);
    });
}
