/*
 * Compares a frame of PShader, from render to histogram, with direct RunEffectShader calls chained
 * by hand. Both sides are set up with matching effects, settings and time, written once as JSON
 * for PShader and once as constant structs for the plain chain. Textures and first-time work are
 * dealt with before either loop starts.
 */
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "core/formats/SJsonArray.h"
#include "effects/EffectTextures.h"
#include "effects/PShader.h"
#include "graphics/EFFECT_IMAGE.h"
#include "graphics/EffectShaders.h"
#include "graphics/SImage.h"
#include "project/VOCABULARY.h"

// The effect page's preview frame, drawn every 20 ms while it animates: five
// filters over the built-in picture, read back, with the histogram of the
// result; beside the same five effects' formulas run one after the other.
namespace {

constexpr int kHistogramWidth = 300;
constexpr int kHistogramHeight = 100;
constexpr float kBlurSize = 0.02f;
constexpr float kGain = 0.2f;
constexpr float kBasicRow = 10.5f / 255.0f;
constexpr int kRainCount = 5;
constexpr float kRainDistance = 10.0f;
constexpr float kRainGrey = 128.0f / 255.0f;
constexpr float kTime = 1.0f;

// These settings repeat the other side's constants in the units of the page, and the two must be
// changed together: size 0.2 is kBlurSize 0.02, gain 20 is kGain 0.2, and color 8421504 is 128 in
// each of its three bytes, which is kRainGrey.
constexpr const char* kItems = R"([
    {"name": "BCS", "enabled": true, "brightness": 0.1, "contrast": 0.9, "saturation": 0.8},
    {"name": "BLUR", "enabled": true, "size": 0.2},
    {"name": "GRAIN", "enabled": true, "gain": 20},
    {"name": "LUT", "enabled": true, "style": "Basic"},
    {"name": "RAIN", "enabled": true, "fusion": "Default", "count": 5, "distance": 10,
     "color": 8421504}])";

void OursPreview(benchmark::State& state) {
    VOCABULARY vocabulary;
    FillVocabulary(vocabulary);
    SJsonArray items;
    items.Parse(kItems, nullptr);
    // The shader is given the vocabulary and a bare pointer to the items, so both are declared
    // before it and are destroyed after it.
    PShader shader(vocabulary);
    shader.SetSource(nullptr);
    shader.items = &items;
    SImage preview;
    SImage histogram;
    histogram.Create(kHistogramWidth, kHistogramHeight, SImage::kKindOpaque);
    // The page renders once as the effect opens; the clock's frames reuse that
    // chain and its textures, as the other side converts its textures first.
    shader.Render(kTime, false);
    for (auto _ : state) {
        shader.Render(kTime, false);
        shader.GetImage(&preview, false);
        benchmark::DoNotOptimize(preview.DrawHistogram(&histogram));
    }
    SetBatch(state, 1);
    SetWallClock(state);
}

// Each call converts the picture again into a new image, so PlainPreview calls it only ahead of
// its loop.
EFFECT_IMAGE Texture(int texture) {
    EFFECT_IMAGE image;
    image.CreateFromImage(GetEffectTexture(texture), 0);
    return image;
}

void PlainPreview(benchmark::State& state) {
    EFFECT_IMAGE source = Texture(kTexturePreview);
    EFFECT_IMAGE grain = Texture(kTextureGrain);
    EFFECT_IMAGE lut = Texture(kTextureLut);
    EFFECT_IMAGE rain = Texture(kTextureRain);
    BCS_CONSTANTS bcs{1, 0.1f, 0.9f, 0.8f};
    BLUR_CONSTANTS blur{1, kBlurSize, float(source.height) / float(source.width)};
    GRAIN_CONSTANTS grainConstants{1, kGain, 0};
    LUT_CONSTANTS lutConstants{1, kBasicRow};
    RAIN_CONSTANTS rainConstants;
    rainConstants.count = kRainCount;
    rainConstants.distance = kRainDistance;
    rainConstants.lightColor = {kRainGrey, kRainGrey, kRainGrey, 1};
    rainConstants.time = kTime;
    // One link of the chain. Both pointers refer to locals of PlainPreview, and the constants are
    // untyped because the effects use different structs. The steps follow the order of kItems,
    // since each works on the result of the one before.
    struct STEP {
        int number;
        const EFFECT_IMAGE* second;
        const void* constants;
    };
    const STEP steps[] = {{kEffectBCS, nullptr, &bcs},
                          {kEffectBlur, nullptr, &blur},
                          {kEffectGrain, &grain, &grainConstants},
                          {kEffectLUT, &lut, &lutConstants},
                          {kEffectRain, &rain, &rainConstants}};
    // Two images are enough for the chain, as each step reads one and writes the other: BCS goes
    // from the source to image 0, blur from 0 to 1, grain to 0, LUT to 1 and rain to 0. The source
    // is never written, so each frame starts from the same picture.
    EFFECT_IMAGE images[2];
    for (auto _ : state) {
        const EFFECT_IMAGE* input = &source;
        int next = 0;
        for (const STEP& step : steps) {
            EFFECT_INPUTS inputs;
            inputs.image = input;
            inputs.second = step.second;
            RunEffectShader(step.number, inputs, step.constants, &images[next]);
            input = &images[next];
            next = 1 - next;
        }
        benchmark::DoNotOptimize(input->pixels.get());
    }
    SetBatch(state, 1);
    SetWallClock(state);
}

const bool Registered = [] {
    // Only the first side reads the picture back and draws a histogram, so the 1.3 has to cover
    // that work as well as the effects.
    RegisterPair("effect preview, five filters over 800x450", 1.3, OursPreview, PlainPreview);
    return true;
}();

} // namespace
