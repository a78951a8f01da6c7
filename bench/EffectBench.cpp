/*
 * Runs RunEffectShader and the reference loop RunReference on equal inputs, one pair of benchmarks
 * for each effect number that has a shader class, the blend aside. MakeJob ties an effect number
 * to its image, second image and constants, and each side builds its own job from it before timing
 * starts. The large first images are made once and shared by pointer, while a job owns its second
 * image and its constants.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchImages.h"
#include "RatioReporter.h"
#include "common/EffectReference.h"
#include "graphics/EFFECT_IMAGE.h"
#include "graphics/EffectShaders.h"
#include "graphics/SHADER_CLASS.h"
#include "graphics/SImage.h"

// Each effect on a 1820 x 1024 layer beside the plain single-threaded loop of
// its formula in single precision (the reference the tests check it with).
namespace {

constexpr int kWidth = 1820;
constexpr int kHeight = 1024;

// One memcpy moves the whole picture, so the rows of a BenchPicture must be packed exactly as
// SImage lays out its own. A different stride would shear the image.
EFFECT_IMAGE FromPicture(const BenchPicture& picture) {
    SImage image;
    image.Create(picture.width, picture.height, SImage::kKindAlpha);
    std::memcpy(image.pixels.get(), picture.pixels.data(), picture.pixels.size());
    EFFECT_IMAGE effectImage;
    effectImage.CreateFromImage(image, 0);
    return effectImage;
}

// The fixed seed makes repeated calls with one size return the same texels, so both sides of a
// pair get equal second inputs. Channels are whole steps of 1/255, such as 128 / 255 = 0.502, and
// alpha stays 1.
EFFECT_IMAGE Noise(int width, int height) {
    std::mt19937 random(7);
    EFFECT_IMAGE image;
    image.Create(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            image.Row(y)[x] = {float(random() % 256) / 255.0f, float(random() % 256) / 255.0f,
                               float(random() % 256) / 255.0f, 1.0f};
    return image;
}

const EFFECT_IMAGE& Layer() {
    static const EFFECT_IMAGE layer = FromPicture(MakeLayer(kWidth, kHeight));
    return layer;
}

// A soft-edged figure for the flame, which only moves half-transparent pixels.
const EFFECT_IMAGE& Figure() {
    static const EFFECT_IMAGE figure = FromPicture(MakeFrame(kHeight, 3, 0.5));
    return figure;
}

// What one effect run needs. The image is borrowed and must outlive the job, as the function
// statics behind Layer and Figure do. The second image stays empty for effects that take none, and
// the constants are raw bytes because each effect has a struct of its own.
struct EFFECT_JOB {
    int number = 0;
    const EFFECT_IMAGE* image = nullptr;
    EFFECT_IMAGE second;
    std::vector<uint8_t> constants;
};

// The constants are copied byte by byte, so CONSTANTS must be a plain struct that owns no memory.
// Its type is lost here, and only the effect number tells how to read the bytes.
template <class CONSTANTS>
EFFECT_JOB Job(int number, const EFFECT_IMAGE& image, EFFECT_IMAGE second, CONSTANTS k) {
    EFFECT_JOB job{number, &image, std::move(second), std::vector<uint8_t>(sizeof k)};
    std::memcpy(job.constants.data(), &k, sizeof k);
    return job;
}

// The second inputs at the sizes the editor's own textures have.
EFFECT_JOB MakeJob(int number) {
    switch (number) {
    case kEffectBCS:
        return Job(number, Layer(), {}, BCS_CONSTANTS{1, 0.1f, 1.3f, 0.7f});
    case kEffectBlur:
        // The cast comes before the division, since 1024 / 1820 in whole numbers is 0; as floats
        // it gives about 0.563. Fire takes the ratio the other way up, about 1.78.
        return Job(number, Layer(), {}, BLUR_CONSTANTS{1, 0.02f, float(kHeight) / kWidth});
    case kEffectColorization:
        return Job(number, Layer(), {}, COLORIZATION_CONSTANTS{});
    case kEffectCurve:
        return Job(number, Layer(), Noise(512, 1), OPACITY_CONSTANTS{});
    case kEffectFire:
        return Job(number, Layer(), {}, FIRE_CONSTANTS{1, 1, 1, 2, 1, 1, float(kWidth) / kHeight});
    case kEffectFlame:
        return Job(number, Figure(), Noise(256, 256), FLAME_CONSTANTS{});
    case kEffectGrain:
        return Job(number, Layer(), Noise(1024, 512), GRAIN_CONSTANTS{});
    case kEffectGrayscale:
        return Job(number, Layer(), {}, OPACITY_CONSTANTS{});
    case kEffectLUT:
        return Job(number, Layer(), Noise(256, 256), LUT_CONSTANTS{1, 10.5f / 255});
    case kEffectParallax:
        return Job(number, Layer(), FromPicture(MakeLayer(800, 450)),
                   PARALLAX_CONSTANTS{1, 0.7f, 0.7f, 0.05f, 0.5f, 800.0f / 450});
    case kEffectRain: {
        RAIN_CONSTANTS rain;
        rain.distance = 3;
        return Job(number, Layer(), Noise(64, 64), rain);
    }
    case kEffectSoftLight:
        return Job(number, Layer(), FromPicture(MakeLayer(kWidth, kHeight)), OPACITY_CONSTANTS{});
    // The tint arrives here, and so does any number without a case above, so a new effect with
    // other constants needs its own case.
    default:
        return Job(number, Layer(), {}, TINT_CONSTANTS{});
    }
}

void OursEffect(benchmark::State& state, int number) {
    // The job has to live through the loop, because the second input and the constants are passed
    // as pointers into it.
    EFFECT_JOB job = MakeJob(number);
    EFFECT_INPUTS inputs;
    inputs.image = job.image;
    // Null pixels mark an effect without a second image, which is passed on as a null pointer.
    inputs.second = job.second.pixels ? &job.second : nullptr;
    // The editor keeps each effect's output from frame to frame, so only the
    // first frame makes it: the turns time the frames after it.
    EFFECT_IMAGE output;
    RunEffectShader(number, inputs, job.constants.data(), &output);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunEffectShader(number, inputs, job.constants.data(), &output));
    SetBatch(state, 1);
    SetWallClock(state);
}

void PlainEffect(benchmark::State& state, int number) {
    EFFECT_JOB job = MakeJob(number);
    REF_IMAGE<float> image = ToReference<float>(*job.image);
    REF_IMAGE<float> second =
        job.second.pixels ? ToReference<float>(job.second) : REF_IMAGE<float>{};
    // Likewise a first run, so that the loop's result reuses memory already had.
    RunReference<float>(number, image, second, MATRIX3X2F{}, job.constants.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RunReference<float>(number, image, second, MATRIX3X2F{}, job.constants.data()));
    SetBatch(state, 1);
    SetWallClock(state);
}

// Every effect class but the blend, which the surface bench covers.
const bool Registered = [] {
    // The bound is inclusive and takes kEffectTint as the last number, so an effect numbered above
    // it would not be measured. The lambdas copy number, as they can run after the loop has ended.
    for (int number = 0; number <= kEffectTint; number++) {
        const SHADER_CLASS* shaderClass = FindShaderClass(number);
        if (!shaderClass || number == kEffectBlend) continue;
        RegisterPair(
            ("Effect " + std::string(shaderClass->name) + " on 1820x1024, vs plain loop").c_str(),
            0.6, [number](benchmark::State& state) { OursEffect(state, number); },
            [number](benchmark::State& state) { PlainEffect(state, number); });
    }
    return true;
}();

} // namespace
