/*
 * Works out effects one pixel at a time as a yardstick for the faster implementations. ToReference
 * widens an EFFECT_IMAGE to the precision T, and RunReference walks the pixels, turns each into
 * centre coordinates, picks a formula by effect number and clamps what it returns. The formulas
 * are pure functions of a colour, coordinates and a constants record; those that need neighbours
 * or a second input read them through REF_IMAGE::Sample. Most end in RefPremultiplied, so opacity
 * reaches the colour through the alpha. Their constants and order of steps define the expected
 * result, so rearranging them changes what the effects are measured against.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/EffectShaders.h"

// The effect formulas done the plain way: one loop over the pixels, every input
// read through a generic bilinear sample, in the precision T. The tests compare
// the effects with it in double precision, the benchmark in single. The fire's
// cell hash is taken in single precision in both, since its last digits are the
// formula.
template <class T> struct REF_COLOR { T r = 0, g = 0, b = 0, a = 0; };

// Pixels lie row by row without padding, and the vector must hold width * height of them, since
// Texel checks coordinates against the two sizes and not against the vector.
template <class T> struct REF_IMAGE {
    int width = 0;
    int height = 0;
    std::vector<REF_COLOR<T>> pixels;

    // Outside the image everything is transparent black, so samples near a border fade out instead
    // of repeating the edge pixel.
    REF_COLOR<T> Texel(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {};
        return pixels[size_t(y) * size_t(width) + size_t(x)];
    }
    // Takes coordinates from 0 to 1 with texel centres at the halves: at width 4, u = 0.375 gives
    // x = 1, which is texel 1 alone.
    REF_COLOR<T> Sample(T u, T v) const {
        T x = u * width - T(0.5), y = v * height - T(0.5);
        // This must come before the conversion to int, which is undefined for NaN, infinity or
        // values out of range. The margins are wide enough that all four texels would be outside
        // anyway, so the early return changes no result.
        if (!std::isfinite(x) || !std::isfinite(y) || x < -2 || y < -2 || x > width + 1 ||
            y > height + 1)
            return {};
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        T fx = x - std::floor(x), fy = y - std::floor(y);
        REF_COLOR<T> c[4] = {Texel(x0, y0), Texel(x0 + 1, y0), Texel(x0, y0 + 1),
                             Texel(x0 + 1, y0 + 1)};
        // Weights in the order of c, summing to 1: fx = 0.25 and fy = 0.5 give 0.375, 0.125, 0.375
        // and 0.125.
        T w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
        REF_COLOR<T> out;
        for (int i = 0; i < 4; i++) {
            out.r += c[i].r * w[i];
            out.g += c[i].g * w[i];
            out.b += c[i].b * w[i];
            out.a += c[i].a * w[i];
        }
        return out;
    }
};

template <class T> REF_IMAGE<T> ToReference(const EFFECT_IMAGE& image) {
    REF_IMAGE<T> out{image.width, image.height, {}};
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            const FLOAT4& c = image.Row(y)[x];
            out.pixels.push_back({T(c.r), T(c.g), T(c.b), T(c.a)});
        }
    return out;
}

// NaN fails the first comparison and becomes 0, which RefColorization relies on when its ramp has
// no length.
template <class T> T RefSaturate(T v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

// Floor rather than truncation keeps negative input wrapping upwards: -0.25 gives 0.75.
template <class T> T RefFrac(T v) {
    return v - std::floor(v);
}

template <class T> REF_COLOR<T> RefPremultiplied(T r, T g, T b, T a) {
    return {a * r, a * g, a * b, a};
}

// Contrast turns about 0.5 and brightness is added before the first clamp; the luminance is then
// taken from the clamped channels. With contrast 2 and brightness 0.1, a channel of 0.75 becomes
// 1.1 and is cut to 1.
template <class T> REF_COLOR<T> RefBCS(REF_COLOR<T> c, const BCS_CONSTANTS& k) {
    T rgb[3] = {c.r, c.g, c.b};
    for (T& v : rgb)
        v = RefSaturate((v - T(0.5)) * k.contrast + k.brightness + T(0.5));
    T lum = rgb[0] * T(0.2126) + rgb[1] * T(0.7152) + rgb[2] * T(0.0722);
    for (T& v : rgb)
        v = RefSaturate((v - lum) * k.saturation + lum);
    return RefPremultiplied(rgb[0], rgb[1], rgb[2], c.a * k.opacity);
}

template <class T> REF_COLOR<T> RefBlend(REF_COLOR<T> c, const OPACITY_CONSTANTS& k) {
    return RefPremultiplied(c.r, c.g, c.b, c.a * k.opacity);
}

// An even average of 113 samples: the centre and 7 steps along each of 16 directions, pi / 8
// apart. The outermost step is at 7/8 of the size, and aspect scales the horizontal offset only.
template <class T>
REF_COLOR<T> RefBlur(const REF_IMAGE<T>& image, T u, T v, const BLUR_CONSTANTS& k) {
    REF_COLOR<T> sum = image.Sample(u, v);
    for (int direction = 0; direction < 16; direction++) {
        T angle = direction * T(3.14159265358979) / 8;
        for (int step = 1; step <= 7; step++) {
            T t = T(step) / 8;
            REF_COLOR<T> s = image.Sample(u + t * k.size * k.aspect * std::cos(angle),
                                          v + t * k.size * std::sin(angle));
            sum.r += s.r;
            sum.g += s.g;
            sum.b += s.b;
            sum.a += s.a;
        }
    }
    // The averaged colour is multiplied by this averaged alpha afterwards, so opacity must not be
    // applied to the colour sums as well.
    T a = sum.a * k.opacity / 113;
    return RefPremultiplied(sum.r / 113, sum.g / 113, sum.b / 113, a);
}

template <class T> REF_COLOR<T> RefColorization(REF_COLOR<T> c, const COLORIZATION_CONSTANTS& k) {
    T lum = c.r * T(0.2126) + c.g * T(0.7152) + c.b * T(0.0722);
    // Position between shadow and highlight tint: smoothMin 0.2, smoothLen 0.4 and luminance 0.3
    // give 0.25. A length of 0 makes a hard step, as 0 / 0 saturates to 0 and a positive value
    // over 0 to 1.
    T t = RefSaturate(RefSaturate(lum - k.smoothMin) / T(k.smoothLen));
    auto tint = [&](T shadow, T highlight) { return lum * (shadow * (1 - t) + highlight * t); };
    return RefPremultiplied(tint(k.shadowColor.r, k.highlightColor.r),
                            tint(k.shadowColor.g, k.highlightColor.g),
                            tint(k.shadowColor.b, k.highlightColor.b), c.a * k.opacity);
}

// One channel of the HSL to RGB conversion, with the hue in turns. It wraps first, so callers may
// pass a hue plus or minus a third. With p = 0.2 and q = 0.8, t = 1/12 is halfway up the ramp and
// gives 0.5.
template <class T> T RefHueChannel(T p, T q, T t) {
    t = RefFrac(t);
    if (t < T(1) / 6) return p + (q - p) * 6 * t;
    if (t < T(1) / 2) return q;
    if (t < T(2) / 3) return p + (q - p) * (T(2) / 3 - t) * 6;
    return p;
}

// Goes to HSL, replaces lightness by the map's red channel and saturation by its green, shifts the
// hue by blue minus alpha, and goes back to RGB. Only the middle of the map's first row is read.
template <class T>
REF_COLOR<T> RefCurve(REF_COLOR<T> c, const REF_IMAGE<T>& map, const OPACITY_CONSTANTS& k) {
    T high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
    T d = high - low, l2 = high + low, h = 0, s = 0;
    // Greys have no hue and would divide by zero, so they keep h and s at 0.
    if (d > 0) {
        // l2 is twice the lightness, so comparing it with 1 splits at lightness 0.5.
        s = l2 <= 1 ? d / l2 : d / (2 - l2);
        if (high == c.r)
            h = (c.g - c.b) / (6 * d);
        else if (high == c.g)
            h = (c.b - c.r) / (6 * d) + T(1) / 3;
        else
            h = (c.r - c.g) / (6 * d) + T(2) / 3;
        // A red maximum with more blue than green gives a negative hue: (1, 0, 0.5) yields -0.083,
        // which wraps to 0.917.
        if (h < 0) h += 1;
        if (h > 1) h -= 1;
    }
    T row = T(0.5) / map.height;
    // l2 runs to 2, so full lightness reads at 510 / 1022, about 0.499; in a map 512 wide that is
    // exactly texel 255.
    T lightness = map.Sample(l2 * 255 / 1022, row).r;
    T saturation = map.Sample(s * 255 / 511, row).g;
    T a = c.a * k.opacity;
    if (saturation == 0) return RefPremultiplied(lightness, lightness, lightness, a);
    REF_COLOR<T> shift = map.Sample(h * 359 / 511, row);
    // Two channels that hold no negative values give a shift of either sign: blue 0.5 with alpha 0
    // lowers the hue by about 0.35 turns.
    T hue = h - (shift.b - shift.a) * T(360) / 512;
    T q = lightness < T(0.5) ? lightness * (1 + saturation)
                             : lightness + saturation - lightness * saturation;
    T p = 2 * lightness - q;
    return RefPremultiplied(RefHueChannel(p, q, hue + T(1) / 3), RefHueChannel(p, q, hue),
                            RefHueChannel(p, q, hue - T(1) / 3), a);
}

// Stays in float whatever T is. The large factor magnifies rounding: a change of 1e-7 in the sine
// moves the product by about 0.008, so double arithmetic would give other noise.
inline float RefFireHash(float x, float y) {
    float v = std::sin(std::cos(x * 12.9898f + y * 12.1414f)) * 83758.5f;
    return v - std::floor(v);
}

// Five octaves of value noise, each blending the hashes of a cell's four corners. The amplitudes
// add up to about 1.84, which bounds the sum; callers scale and clamp it.
template <class T> T RefFireField(T x, T y) {
    T sum = 0, amplitude = 1, frequency = 1;
    for (int octave = 0; octave < 5; octave++) {
        T px = x * frequency, py = y * frequency;
        T cx = std::floor(px), cy = std::floor(py);
        T fx = px - cx, fy = py - cy;
        // Smoothstep weights have zero slope at both ends, so neighbouring cells join without a
        // crease.
        T wx = fx * fx * (3 - 2 * fx), wy = fy * fy * (3 - 2 * fy);
        auto hash = [&](T ox, T oy) { return T(RefFireHash(float(cx + ox), float(cy + oy))); };
        T top = hash(0, 0) * (1 - wx) + hash(1, 0) * wx;
        T bottom = hash(0, 1) * (1 - wx) + hash(1, 1) * wx;
        sum += amplitude * (top * (1 - wy) + bottom * wy);
        frequency *= T(2.7);
        amplitude *= T(0.47);
    }
    return sum;
}

template <class T> REF_COLOR<T> RefFire(REF_COLOR<T> c, T u, T v, const FIRE_CONSTANTS& k) {
    T x = u * k.scaleX * k.ratio, y = 1 - v * k.scaleY, time = T(k.speed) * k.time;
    // The first field bends the second sideways. Subtracting time moves both patterns towards
    // larger y, which is up the image, at different speeds: 0.4 for the bend and 0.64 for the body
    // per unit of time.
    T bend = RefFireField(x * 2, y * 2 - time * T(0.8));
    T body = RefFireField(x * 3 + bend, y * T(2.5) - time * T(1.6));
    T heat = RefSaturate(body * T(0.8) - y * T(1.3) + T(0.1));
    // Higher powers of heat make red appear first, then green, then blue: heat 0.5 gives 0.9,
    // 0.325 and 0.
    T r = RefSaturate(heat * T(1.8)), g = RefSaturate(heat * heat * T(1.5) - T(0.05));
    T b = RefSaturate(heat * heat * heat * heat * T(1.6) - T(0.45));
    // Fusion 2 uses the pixel's red as a mask, 1 adds the fire to the pixel, and other values give
    // the fire alone.
    if (k.fusion == 2) return RefPremultiplied(r, g, b, c.r * k.opacity);
    if (k.fusion == 1) return RefPremultiplied(r + c.r, g + c.g, b + c.b, T(k.opacity));
    return RefPremultiplied(r, g, b, T(k.opacity));
}

// Only partly transparent pixels flicker: clear ones stay clear and opaque ones skip the waves. px
// and py are scene coordinates, not pixels of the image.
template <class T>
REF_COLOR<T> RefFlame(REF_COLOR<T> c, T px, T py, const REF_IMAGE<T>& texture,
                      const FLAME_CONSTANTS& k) {
    if (c.a == 0) return {};
    if (c.a < 1) {
        T xs = px / k.gameWidth * k.scale, ys = py / k.gameHeight * k.scale;
        T time = T(k.speed) * k.time;
        // RefFrac repeats the texture, since Sample returns nothing beyond its edges. Both waves
        // are capped at 1, so the factor on the alpha below cannot exceed 1.
        T waveA = std::min(
            T(1), T(2.21) * texture
                                .Sample(RefFrac(T(3.6) * (xs + T(0.04) * std::sin(T(12.127) * ys) *
                                                                   std::cos(T(5.21) * xs))),
                                        1 - RefFrac((T(-2.3) * ys - time) / 2))
                                .r);
        T waveB = std::min(
            T(1),
            T(2.6) * texture
                         .Sample(RefFrac(T(3.25) * (xs + T(0.0053) * std::sin(T(32.127) * ys))),
                                 1 - RefFrac((-2 * ys - T(3.527) * time) / 2))
                         .r);
        c.a *= T(0.4) * waveA + T(0.6) * (1 - waveB);
    }
    return RefPremultiplied(c.r, c.g, c.b, c.a * k.opacity);
}

template <class T> REF_COLOR<T> RefGrain(REF_COLOR<T> c, REF_COLOR<T> n, const GRAIN_CONSTANTS& k) {
    return {c.r + k.gain * (n.r - c.r), c.g + k.gain * (n.g - c.g), c.b + k.gain * (n.b - c.b),
            c.a + k.gain * (n.a - c.a)};
}

template <class T> REF_COLOR<T> RefGrayscale(REF_COLOR<T> c, const OPACITY_CONSTANTS& k) {
    // These weights differ from the luminance weights of RefBCS and RefColorization; the two sets
    // are not interchangeable.
    T lum = c.r * T(0.3) + c.g * T(0.59) + c.b * T(0.11);
    return RefPremultiplied(lum, lum, lum, c.a * k.opacity);
}

// Each channel looks up its own curve in the row at k.row. The factor 0.996 keeps full intensity
// off the right edge: in a table 256 wide, 1 would read at 255.5, half of it transparent, while
// 0.996 reads near 254.5.
template <class T>
REF_COLOR<T> RefLUT(REF_COLOR<T> c, const REF_IMAGE<T>& table, const LUT_CONSTANTS& k) {
    return RefPremultiplied(table.Sample(c.r * T(0.996), k.row).r,
                            table.Sample(c.g * T(0.996), k.row).g,
                            table.Sample(c.b * T(0.996), k.row).b, c.a * k.opacity);
}

template <class T>
REF_COLOR<T> RefParallax(const REF_IMAGE<T>& image, REF_COLOR<T> depth, T u, T v,
                         const PARALLAX_CONSTANTS& k) {
    // A depth equal to the focus stays in place; nearer and farther values shift in opposite
    // directions.
    T shift = (depth.r - k.focus) * k.scale;
    REF_COLOR<T> c = image.Sample(u + shift * k.x, v + shift * k.ratio * k.y);
    return RefPremultiplied(c.r, c.g, c.b, c.a * k.opacity);
}

template <class T>
REF_COLOR<T> RefRain(REF_COLOR<T> c, T u, T v, const REF_IMAGE<T>& noise, const RAIN_CONSTANTS& k) {
    T w = 1 - v, t = k.time;
    T px = k.vertical == 0 ? T(1.5) * u + w / 2 - T(0.1) * t : T(1.5) * u + T(1.5);
    T py = T(0.05) * w + T(0.12) * t;
    // The cap on each pass's strength falls from 0.45 at the top of the image to 0.05 at the
    // bottom.
    T cap = T(0.4) * w + T(0.05), d = k.distance;
    T sum[3] = {0, 0, 0};
    T light[3] = {k.lightColor.r + T(0.25), k.lightColor.g + T(0.25), k.lightColor.b + T(0.25)};
    for (int i = 0; i < std::min(k.count, kMaxRainPasses); i++) {
        T s = std::pow(d, T(0.45)) + T(0.25);
        T ax = std::fabs(px * s), ay = std::fabs(py * s);
        T n = noise.Sample(RefFrac(ax * T(0.5)), 1 - RefFrac(ay * T(0.5))).r +
              noise.Sample(RefFrac(ax * T(0.284)), 1 - RefFrac(ay * T(0.284))).g;
        // The high power leaves only peaks of the noise as drops: a sum of 1.6 gives about 0.22
        // before the cap, a sum of 1 practically nothing.
        T strength = std::min(cap, 140 * std::pow(std::fabs(n) / 2, T(29)));
        for (int j = 0; j < 3; j++)
            sum[j] += light[j] * strength;
        d += k.distance * T(3.5);
    }
    T r = RefSaturate(sum[0]), g = RefSaturate(sum[1]), b = RefSaturate(sum[2]);
    // The mask enters the colour twice, here and again through the alpha, whereas RefFire applies
    // it once.
    if (k.fusion == 2) return RefPremultiplied(r * c.r, g * c.r, b * c.r, c.r * k.opacity);
    if (k.fusion == 1) return RefPremultiplied(r + c.r, g + c.g, b + c.b, T(k.opacity));
    return RefPremultiplied(r, g, b, T(k.opacity));
}

template <class T>
REF_COLOR<T> RefSoftLight(REF_COLOR<T> c, REF_COLOR<T> g, const OPACITY_CONSTANTS& k) {
    T weight = c.a * k.opacity;
    // A source of 0.5 leaves the backdrop unchanged; with a backdrop of 0.5, sources 0 and 1 give
    // 0.25 and 0.75.
    auto blend = [&](T s, T backdrop) {
        T soft = backdrop * backdrop * (1 - 2 * s) + 2 * s * backdrop;
        return soft * weight + backdrop * (1 - weight);
    };
    return {blend(c.r, g.r), blend(c.g, g.g), blend(c.b, g.b), 1};
}

// The pixel's alpha only decides whether it is tinted; a faint pixel gets the same full tint as an
// opaque one.
template <class T> REF_COLOR<T> RefTint(REF_COLOR<T> c, const TINT_CONSTANTS& k) {
    if (c.a == 0) return {};
    return RefPremultiplied(T(k.color.r), T(k.color.g), T(k.color.b), T(k.opacity) * k.color.a);
}

// The reference of effect number over every pixel of image, with the second
// input and the scene map as the effects get them; each channel saturated.
template <class T>
REF_IMAGE<T> RunReference(int number, const REF_IMAGE<T>& image, const REF_IMAGE<T>& second,
                          const MATRIX3X2F& scene, const void* constants) {
    REF_IMAGE<T> out{image.width, image.height, {}};
    out.pixels.reserve(image.pixels.size());
    // Copies the raw constants into the record type named by the case, so constants must point to
    // at least that many bytes of the record belonging to number.
    auto k = [&](auto record) {
        std::memcpy(&record, constants, sizeof record);
        return record;
    };
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            // Pixel centres, so sampling an image of the same size lands on the texel itself; a
            // second input of another size is stretched over the image.
            T u = (x + T(0.5)) / image.width, v = (y + T(0.5)) / image.height;
            REF_COLOR<T> c = image.Texel(x, y), result;
            // A number without a case leaves result at its zeros, giving a transparent image.
            switch (number) {
            case kEffectBCS:
                result = RefBCS(c, k(BCS_CONSTANTS{}));
                break;
            case kEffectBlend:
                result = RefBlend(c, k(OPACITY_CONSTANTS{}));
                break;
            case kEffectBlur:
                result = RefBlur(image, u, v, k(BLUR_CONSTANTS{}));
                break;
            case kEffectColorization:
                result = RefColorization(c, k(COLORIZATION_CONSTANTS{}));
                break;
            case kEffectCurve:
                result = RefCurve(c, second, k(OPACITY_CONSTANTS{}));
                break;
            case kEffectFire:
                result = RefFire(c, u, v, k(FIRE_CONSTANTS{}));
                break;
            case kEffectFlame: {
                T px = (x + T(0.5)) * scene.m11 + (y + T(0.5)) * scene.m21 + scene.dx;
                T py = (x + T(0.5)) * scene.m12 + (y + T(0.5)) * scene.m22 + scene.dy;
                result = RefFlame(c, px, py, second, k(FLAME_CONSTANTS{}));
                break;
            }
            case kEffectGrain:
                result = RefGrain(c, second.Sample(u, v), k(GRAIN_CONSTANTS{}));
                break;
            case kEffectGrayscale:
                result = RefGrayscale(c, k(OPACITY_CONSTANTS{}));
                break;
            case kEffectLUT:
                result = RefLUT(c, second, k(LUT_CONSTANTS{}));
                break;
            case kEffectParallax:
                result = RefParallax(image, second.Sample(u, v), u, v, k(PARALLAX_CONSTANTS{}));
                break;
            case kEffectRain:
                result = RefRain(c, u, v, second, k(RAIN_CONSTANTS{}));
                break;
            case kEffectSoftLight:
                result = RefSoftLight(c, second.Sample(u, v), k(OPACITY_CONSTANTS{}));
                break;
            case kEffectTint:
                result = RefTint(c, k(TINT_CONSTANTS{}));
                break;
            }
            // Clamping waits until here because formulas may exceed 1, as the adding fusion modes
            // of RefFire and RefRain do.
            out.pixels.push_back({RefSaturate(result.r), RefSaturate(result.g),
                                  RefSaturate(result.b), RefSaturate(result.a)});
        }
    return out;
}
