/*
 * Runs each effect formula on small generated images and checks the pixels that come back. Cases()
 * pairs effect numbers with raw constant bytes, an optional second input and a scene matrix.
 * RunEffect() feeds these to RunEffectShader(), and ExpectNear() compares the output with a
 * double-precision reference computed from the same bytes. Further tests pin single pixels to
 * values worked out by hand through RunOne(), or feed in odd counts, infinities and missing
 * inputs. The last tests cover the image type itself: bilinear sampling, byte conversion and the
 * prebuilt row. Inputs go in as straight colours, while the expected outputs are premultiplied.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "common/EffectReference.h"
#include "graphics/EFFECT_IMAGE.h"
#include "graphics/EffectShaders.h"
#include "graphics/SImage.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// One step of an 8-bit channel, with room for the float's own rounding.
constexpr double kChannelStep = 1.0 / 255.0 + 1e-6;

// Random straight colours in bytes, as an image's pixels come; about a tenth
// fully transparent and a tenth opaque.
EFFECT_IMAGE RandomEffectImage(int width, int height, uint32_t seed) {
    // The generator's sequence is fixed by the standard, so a seed gives the same image in each
    // run and a failing pixel can be found again.
    std::mt19937 random(seed);
    EFFECT_IMAGE image;
    image.Create(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            int kind = int(random() % 10);
            // Kinds 0 and 1 take no further random number for alpha, so changing these odds shifts
            // the colours of all later pixels too.
            float alpha = kind == 0 ? 0.0f : kind == 1 ? 1.0f : float(random() % 256) / 255.0f;
            image.Row(y)[x] = {float(random() % 256) / 255.0f, float(random() % 256) / 255.0f,
                               float(random() % 256) / 255.0f, alpha};
        }
    return image;
}

EFFECT_IMAGE Solid(int width, int height, FLOAT4 color) {
    EFFECT_IMAGE image;
    image.Create(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            image.Row(y)[x] = color;
    return image;
}

// A curve map as the effect page makes it: lightness and saturation tables in
// red and green, the hue shift in blue or alpha, over 360 texels of 512.
EFFECT_IMAGE CurveMap() {
    // Texels from 360 on stay zero, as only the first 360 are filled below.
    EFFECT_IMAGE map = Solid(512, 1, {});
    for (int i = 0; i < 360; i++) {
        FLOAT4& texel = map.Row(0)[i];
        if (i < 256) {
            // The ramp reaches its ceiling at i = 213, where 255.6 is cut to 255; i = 212 still
            // gives 254.
            texel.r = float(std::min(255, int(i * 1.2))) / 255.0f;
            texel.g = float(255 - i / 2) / 255.0f;
        }
        // Runs from -45 to 44 in each block of 90, and the sign picks the channel: i = 0 stores 45
        // in alpha, i = 89 stores 44 in blue, i = 45 stores nothing. Blue and alpha are thus never
        // both set.
        int shift = (i % 90) - 45;
        texel.b = shift > 0 ? float(shift) / 255.0f : 0.0f;
        texel.a = shift < 0 ? float(-shift) / 255.0f : 0.0f;
    }
    return map;
}

// One run of an effect. The constants are kept as bytes so that structs of different types fit in
// one list, and a second image without pixels means that the effect gets no second input.
struct EFFECT_CASE {
    const char* name;
    int number;
    std::vector<uint8_t> constants;
    EFFECT_IMAGE second;
    MATRIX3X2F scene;
};

// Copies the struct as it lies in memory, so it must be trivially copyable and keep the layout
// that the effect with that number reads.
template <class CONSTANTS> std::vector<uint8_t> Bytes(const CONSTANTS& k) {
    std::vector<uint8_t> bytes(sizeof k);
    std::memcpy(bytes.data(), &k, sizeof k);
    return bytes;
}

// Every effect with constants away from their defaults, and a second input of
// another size than the first, so that it is sampled between texels.
std::vector<EFFECT_CASE> Cases() {
    std::vector<EFFECT_CASE> cases;
    cases.push_back({"bcs", kEffectBCS, Bytes(BCS_CONSTANTS{0.8f, 0.1f, 1.4f, 0.6f}), {}, {}});
    cases.push_back({"blend", kEffectBlend, Bytes(OPACITY_CONSTANTS{0.7f}), {}, {}});
    cases.push_back({"blur", kEffectBlur, Bytes(BLUR_CONSTANTS{0.9f, 0.11f, 0.6f}), {}, {}});
    COLORIZATION_CONSTANTS colorization;
    colorization.opacity = 0.9f;
    colorization.shadowColor = {0.2f, 0.3f, 0.9f, 1};
    colorization.highlightColor = {1.0f, 0.8f, 0.1f, 1};
    cases.push_back({"colorization", kEffectColorization, Bytes(colorization), {}, {}});
    cases.push_back({"curve", kEffectCurve, Bytes(OPACITY_CONSTANTS{0.85f}), CurveMap(), {}});
    for (float fusion : {0.0f, kFusionAddition, kFusionMask}) {
        FIRE_CONSTANTS fire{0.8f, fusion, 1.3f, 2.5f, 1.1f, 0.9f, 1.7f};
        cases.push_back({"fire", kEffectFire, Bytes(fire), {}, {}});
    }
    FLAME_CONSTANTS flame{0.9f, 1.2f, 3.1f, 2.0f, 320, 200};
    cases.push_back({"flame", kEffectFlame, Bytes(flame), RandomEffectImage(29, 31, 5),
                     MATRIX3X2F{1.5f, 0.2f, -0.3f, 1.4f, 40, 25}});
    cases.push_back({"grain",
                     kEffectGrain,
                     Bytes(GRAIN_CONSTANTS{1, 0.3f, 0.5f}),
                     RandomEffectImage(23, 17, 6),
                     {}});
    cases.push_back({"grayscale", kEffectGrayscale, Bytes(OPACITY_CONSTANTS{0.6f}), {}, {}});
    cases.push_back({"lut",
                     kEffectLUT,
                     Bytes(LUT_CONSTANTS{0.9f, 3.5f / 16}),
                     RandomEffectImage(64, 16, 7),
                     {}});
    cases.push_back({"parallax",
                     kEffectParallax,
                     Bytes(PARALLAX_CONSTANTS{0.95f, 0.6f, -0.8f, 0.08f, 0.4f, 1.6f}),
                     RandomEffectImage(40, 25, 8),
                     {}});
    // Three fusions times two directions give six rain cases, so that each fusion is checked with
    // both values of vertical.
    for (float fusion : {0.0f, kFusionAddition, kFusionMask})
        for (float vertical : {0.0f, 1.0f}) {
            RAIN_CONSTANTS rain;
            rain.opacity = 0.9f;
            rain.fusion = fusion;
            rain.count = 6;
            rain.distance = 3;
            rain.lightColor = {0.4f, 0.6f, 0.7f, 1};
            rain.vertical = vertical;
            rain.time = 4.2f;
            cases.push_back({"rain", kEffectRain, Bytes(rain), RandomEffectImage(64, 64, 9), {}});
        }
    cases.push_back({"soft light",
                     kEffectSoftLight,
                     Bytes(OPACITY_CONSTANTS{0.75f}),
                     RandomEffectImage(31, 19, 10),
                     {}});
    TINT_CONSTANTS tint;
    tint.opacity = 0.8f;
    tint.color = {0.9f, 0.4f, 0.2f, 0.7f};
    cases.push_back({"tint", kEffectTint, Bytes(tint), {}, {}});
    return cases;
}

// The inputs hold only pointers, so both images must outlive the call. A failed run is recorded
// with EXPECT because ASSERT cannot be used in a function that returns a value; the output is
// returned either way.
EFFECT_IMAGE RunEffect(int number, const EFFECT_IMAGE& image, const EFFECT_IMAGE* second,
                       const void* constants, int threads = 0, MATRIX3X2F scene = {}) {
    EFFECT_INPUTS inputs;
    inputs.image = &image;
    // Turns the empty image of a case without a second input into a null pointer.
    inputs.second = second && second->pixels ? second : nullptr;
    inputs.scene = scene;
    inputs.threads = threads;
    EFFECT_IMAGE output;
    EXPECT_TRUE(RunEffectShader(number, inputs, constants, &output));
    return output;
}

// The sizes are asserted first because the loops read the reference at our coordinates. Both loops
// stop after five bad pixels, so that a wrong formula does not flood the log with the whole image.
void ExpectNear(const EFFECT_IMAGE& ours, const REF_IMAGE<double>& reference) {
    ASSERT_EQ(ours.width, reference.width);
    ASSERT_EQ(ours.height, reference.height);
    int failures = 0;
    for (int y = 0; y < ours.height && failures < 5; y++)
        for (int x = 0; x < ours.width && failures < 5; x++) {
            const FLOAT4& o = ours.Row(y)[x];
            REF_COLOR<double> r = reference.Texel(x, y);
            double error = std::max({std::fabs(o.r - r.r), std::fabs(o.g - r.g),
                                     std::fabs(o.b - r.b), std::fabs(o.a - r.a)});
            if (error <= kChannelStep) continue;
            failures++;
            ADD_FAILURE() << "at " << x << ", " << y << ": (" << o.r << ", " << o.g << ", " << o.b
                          << ", " << o.a << ") against (" << r.r << ", " << r.g << ", " << r.b
                          << ", " << r.a << ")";
        }
}

// Runs the effect on a single pixel and returns what became of it. The colour is copied out before
// the temporary output image is destroyed.
FLOAT4 RunOne(int number, FLOAT4 color, const void* constants,
              const EFFECT_IMAGE* second = nullptr) {
    EFFECT_IMAGE image = Solid(1, 1, color);
    return RunEffect(number, image, second, constants).Row(0)[0];
}

// Much tighter than ExpectNear(), since the expected values are worked out by hand. A channel that
// is not a number fails as well.
void ExpectColor(FLOAT4 actual, FLOAT4 expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6);
    EXPECT_NEAR(actual.g, expected.g, 1e-6);
    EXPECT_NEAR(actual.b, expected.b, 1e-6);
    EXPECT_NEAR(actual.a, expected.a, 1e-6);
}

} // namespace

TEST(EffectShaders, EveryEffectFollowsItsFormulaWithinOneStep) {
    EFFECT_IMAGE image = RandomEffectImage(37, 29, 1);
    REF_IMAGE<double> reference = ToReference<double>(image);
    for (const EFFECT_CASE& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Passes the same constant bytes and scene to both sides, so a difference can only come
        // from the computation or its precision.
        EFFECT_IMAGE ours = RunEffect(c.number, image, &c.second, c.constants.data(), 0, c.scene);
        ExpectNear(ours, RunReference<double>(c.number, reference, ToReference<double>(c.second),
                                              c.scene, c.constants.data()));
    }
}

TEST(EffectShaders, ResultsDoNotDependOnTheThreadCount) {
    EFFECT_IMAGE image = RandomEffectImage(300, 240, 2);
    for (const EFFECT_CASE& c : Cases()) {
        SCOPED_TRACE(c.name);
        EFFECT_IMAGE one = RunEffect(c.number, image, &c.second, c.constants.data(), 1, c.scene);
        for (int threads : {3, 8}) {
            EFFECT_IMAGE many =
                RunEffect(c.number, image, &c.second, c.constants.data(), threads, c.scene);
            // Compared bit for bit, so even a difference in the last place of a float fails. This
            // reads the pixels as one block of width times height without gaps between rows.
            EXPECT_EQ(0, std::memcmp(one.pixels.get(), many.pixels.get(),
                                     sizeof(FLOAT4) * size_t(one.width) * size_t(one.height)));
        }
    }
}

TEST(EffectShaders, GrayscaleOfWhiteScalesWithOpacity) {
    OPACITY_CONSTANTS k{1};
    ExpectColor(RunOne(kEffectGrayscale, {1, 1, 1, 1}, &k), {1, 1, 1, 1});
    k.opacity = 0.5f;
    // Opacity lowers alpha to 0.5, and the colour follows because the output is premultiplied: 1 *
    // 0.5.
    ExpectColor(RunOne(kEffectGrayscale, {1, 1, 1, 1}, &k), {0.5f, 0.5f, 0.5f, 0.5f});
}

TEST(EffectShaders, NeutralBrightnessContrastSaturationKeepsAnOpaqueColour) {
    BCS_CONSTANTS k;
    ExpectColor(RunOne(kEffectBCS, {0.2f, 0.5f, 0.9f, 1}, &k), {0.2f, 0.5f, 0.9f, 1});
}

TEST(EffectShaders, TintGivesHalfTransparentPixelsTheFullColourAlpha) {
    TINT_CONSTANTS k;
    k.color = {0.1f, 0.2f, 0.3f, 0.8f};
    // The result is the tint colour times its own alpha, 0.1 * 0.8 = 0.08, and the pixel's alpha
    // of 0.5 does not halve it. Only a fully transparent pixel, as in the next check, stays empty.
    ExpectColor(RunOne(kEffectTint, {1, 1, 1, 0.5f}, &k), {0.08f, 0.16f, 0.24f, 0.8f});
    ExpectColor(RunOne(kEffectTint, {1, 1, 1, 0}, &k), {0, 0, 0, 0});
}

TEST(EffectShaders, SoftLightIsAlwaysOpaque) {
    OPACITY_CONSTANTS k{0.3f};
    EFFECT_IMAGE backdrop = Solid(1, 1, {0.5f, 0.2f, 0.9f, 0.1f});
    // Neither the pixel's alpha, the backdrop's 0.1 nor the opacity of 0.3 may show in the
    // result's alpha, hence the exact comparison.
    for (float alpha : {0.0f, 0.4f, 1.0f})
        EXPECT_EQ(1.0f, RunOne(kEffectSoftLight, {0.7f, 0.1f, 0.4f, alpha}, &k, &backdrop).a);
}

TEST(EffectShaders, RainWithoutPassesShowsItsFusionAlone) {
    EFFECT_IMAGE noise = Solid(4, 4, {1, 1, 1, 1});
    FLOAT4 color = {0.6f, 0.3f, 0.2f, 0.9f};
    // A negative count must act like zero passes.
    for (int count : {0, -7}) {
        SCOPED_TRACE(count);
        RAIN_CONSTANTS k;
        k.count = count;
        k.opacity = 0.5f;
        ExpectColor(RunOne(kEffectRain, color, &k, &noise), {0, 0, 0, 0.5f});
        k.fusion = kFusionAddition;
        // Addition scales the colour by opacity alone, 0.6 * 0.5 = 0.3, and alpha is the opacity;
        // the pixel's own alpha of 0.9 enters neither.
        ExpectColor(RunOne(kEffectRain, color, &k, &noise), {0.3f, 0.15f, 0.1f, 0.5f});
        k.fusion = kFusionMask;
        // The mask leaves no colour, and its alpha is 0.6 * 0.5 = 0.3, taken from the colour
        // rather than from the pixel's alpha.
        ExpectColor(RunOne(kEffectRain, color, &k, &noise), {0, 0, 0, 0.3f});
    }
}

TEST(EffectShaders, FlameNeverMovesAnOpaquePixel) {
    FLAME_CONSTANTS k;
    EFFECT_IMAGE texture = RandomEffectImage(16, 16, 3);
    EFFECT_IMAGE image = Solid(20, 20, {0.4f, 0.5f, 0.6f, 1});
    // One half transparent pixel gives the flame something it may move. The pixels checked below
    // are opaque and lie on the border, where a sample shifted outwards would mix in transparent
    // black.
    image.Row(5)[5].a = 0.5f;
    for (float time : {0.0f, 1.7f, 9.3f}) {
        k.time = time;
        EFFECT_IMAGE output = RunEffect(kEffectFlame, image, &texture, &k);
        ExpectColor(output.Row(0)[0], {0.4f, 0.5f, 0.6f, 1});
        ExpectColor(output.Row(19)[7], {0.4f, 0.5f, 0.6f, 1});
    }
}

TEST(EffectShaders, NumbersWithoutAFormulaRunNothing) {
    EFFECT_IMAGE image = Solid(2, 2, {1, 1, 1, 1});
    uint8_t constants[48] = {};
    EFFECT_INPUTS inputs;
    inputs.image = &image;
    for (int number : {0x09, 0x0F, kEffectChain, -1}) {
        SCOPED_TRACE(number);
        EFFECT_IMAGE output;
        EXPECT_FALSE(RunEffectShader(number, inputs, constants, &output));
        // A refused call must leave the output without pixels, so a caller can tell from either
        // the result or the image.
        EXPECT_FALSE(output.pixels);
    }
    inputs.image = nullptr;
    EFFECT_IMAGE output;
    EXPECT_FALSE(RunEffectShader(kEffectBlend, inputs, constants, &output));
}

// Values from a damaged project: what a graphics processor makes of them, never
// a crash and never a value outside 0..1.
TEST(EffectShaders, ValuesThatAreNotNumbersSaturateToZero) {
    EFFECT_IMAGE image = RandomEffectImage(9, 7, 4);
    EFFECT_IMAGE second = RandomEffectImage(5, 5, 5);
    for (float bad : {kNaN, kInfinity, -kInfinity, 0.0f, 1e30f}) {
        SCOPED_TRACE(bad);
        // Walks over the unused numbers as well; RunEffectShader() refuses those and the loop
        // skips them.
        for (int number = 0; number <= kEffectTint; number++) {
            SCOPED_TRACE(number);
            float constants[12];
            // The same bits land in every field whatever its type: an integer field would read
            // infinity as 2139095040, which is why loop counts need a limit.
            for (float& value : constants)
                value = bad;
            EFFECT_INPUTS inputs;
            inputs.image = &image;
            inputs.second = &second;
            EFFECT_IMAGE output;
            if (!RunEffectShader(number, inputs, constants, &output)) continue;
            for (int i = 0; i < output.width * output.height; i++) {
                const FLOAT4& c = output.pixels[size_t(i)];
                // Written as two comparisons that must both hold, so a channel that is not a
                // number fails too.
                for (float channel : {c.r, c.g, c.b, c.a})
                    ASSERT_TRUE(channel >= 0.0f && channel <= 1.0f) << channel;
            }
        }
    }
}

TEST(EffectShaders, ColorizationWithAZeroBandSteps) {
    COLORIZATION_CONSTANTS k;
    k.smoothMin = 0.5f;
    k.smoothLen = 0;
    k.shadowColor = {1, 0, 0, 1};
    k.highlightColor = {0, 0, 1, 1};
    // Above the band the division gives infinity: highlight; at it, 0 / 0: shadow.
    FLOAT4 bright = RunOne(kEffectColorization, {0.9f, 0.9f, 0.9f, 1}, &k);
    EXPECT_EQ(0.0f, bright.r);
    EXPECT_NEAR(0.9f, bright.b, 1e-6);
    // Below the band the division gives minus infinity, which saturates to 0 and selects the
    // shadow colour. The pixel's grey level then scales it: 0.3 * 1 in red.
    FLOAT4 dark = RunOne(kEffectColorization, {0.3f, 0.3f, 0.3f, 1}, &k);
    EXPECT_NEAR(0.3f, dark.r, 1e-6);
    EXPECT_EQ(0.0f, dark.b);
}

TEST(EffectShaders, SamplesAtCoordinatesThatAreNotNumbersAreTransparent) {
    EFFECT_IMAGE depth = Solid(3, 3, {1, 1, 1, 1});
    for (float bad : {kNaN, kInfinity}) {
        PARALLAX_CONSTANTS k{1, bad, bad, 1, 0, 1};
        // The image is opaque and the opacity is 1, so anything but zero here would mean that a
        // bad coordinate had still reached a texel.
        ExpectColor(RunOne(kEffectParallax, {0.5f, 0.5f, 0.5f, 1}, &k, &depth), {0, 0, 0, 0});
    }
}

TEST(EffectShaders, RainPassesStopAtTheirLimit) {
    EFFECT_IMAGE noise = RandomEffectImage(64, 64, 6);
    EFFECT_IMAGE image = RandomEffectImage(8, 8, 7);
    RAIN_CONSTANTS most, huge;
    most.count = kMaxRainPasses;
    // Must give the same bits as the limit itself. Without the cap each pixel would loop about two
    // billion times.
    huge.count = std::numeric_limits<int32_t>::max();
    EFFECT_IMAGE a = RunEffect(kEffectRain, image, &noise, &most);
    EFFECT_IMAGE b = RunEffect(kEffectRain, image, &noise, &huge);
    EXPECT_EQ(0, std::memcmp(a.pixels.get(), b.pixels.get(), sizeof(FLOAT4) * 64));
}

TEST(EffectImage, SamplesBilinearlyBetweenTexelCentresAndTransparentAround) {
    EFFECT_IMAGE image = Solid(2, 1, {});
    image.Row(0)[0] = {1, 0, 0, 1};
    image.Row(0)[1] = {0, 1, 0, 1};
    // With two texels the centres lie at u = 0.25 and 0.75, and with one row at v = 0.5. A
    // position is u * 2 - 0.5 in texels, so 0.25 hits texel 0 exactly and 0.5 falls halfway
    // between both.
    ExpectColor(image.Sample(0.25f, 0.5f), {1, 0, 0, 1});
    ExpectColor(image.Sample(0.5f, 0.5f), {0.5f, 0.5f, 0, 1});
    // Half a texel past the edge: half the edge texel, half transparent black.
    ExpectColor(image.Sample(0.0f, 0.5f), {0.5f, 0, 0, 0.5f});
    ExpectColor(image.Sample(0.25f, 0.0f), {0.5f, 0, 0, 0.5f});
    ExpectColor(image.Sample(2.0f, 0.5f), {0, 0, 0, 0});
    ExpectColor(image.Sample(kNaN, 0.5f), {0, 0, 0, 0});
    ExpectColor(image.Sample(0.5f, -kInfinity), {0, 0, 0, 0});
}

TEST(EffectImage, TakesAnImagesBytesStraightAndWritesRoundedBytes) {
    SImage source;
    ASSERT_TRUE(source.Create(2, 1, SImage::kKindOpaque));
    // Byte 0 of the source is red, 51 / 255 = 0.2, whereas WriteBgra() below puts blue first.
    source.pixels[0] = 51;
    source.pixels[3] = 7; // the alpha of an opaque image carries nothing
    EFFECT_IMAGE image;
    ASSERT_TRUE(image.CreateFromImage(source, 0));
    ExpectColor(image.Row(0)[0], {0.2f, 0, 0, 1});

    image.Row(0)[0] = {0.5f, kNaN, 2.0f, -1.0f};
    image.Row(0)[1] = {0.1f, 0.2f, 0.3f, 0.4f};
    uint8_t bytes[8];
    image.WriteBgra(bytes, 8, 0);
    // Halves round up: 0.5 * 255 = 127.5 becomes 128. Out of range values are clamped, so 2.0
    // gives 255 and -1.0 gives 0, and the value that is not a number gives 0.
    const uint8_t expected[8] = {255, 0, 128, 0, 77, 51, 26, 102};
    EXPECT_EQ(0, std::memcmp(bytes, expected, 8));
}

TEST(EffectImage, ARowSamplesAsTheImageDoesAtItsHeight) {
    EFFECT_IMAGE image = RandomEffectImage(7, 5, 11);
    EFFECT_ROW row;
    for (float v : {-0.2f, 0.0f, 0.05f, 0.5f, 0.77f, 1.0f, 1.1f}) {
        // Build() fixes the height and must come before Sample(). The same row object is reused,
        // so each build has to replace the previous one fully, also when v lies outside the image.
        row.Build(image, v);
        for (float u : {-0.2f, 0.0f, 0.03f, 0.5f, 0.9f, 1.0f, 1.05f, kNaN}) {
            SCOPED_TRACE(testing::Message() << u << ", " << v);
            FLOAT4 expected = image.Sample(u, v), actual = row.Sample(u);
            EXPECT_NEAR(actual.r, expected.r, 1e-6);
            EXPECT_NEAR(actual.a, expected.a, 1e-6);
        }
    }
    // A row that was never built samples as transparent.
    EXPECT_EQ(0.0f, EFFECT_ROW{}.Sample(0.5f).a);
}
