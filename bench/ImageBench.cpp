/*
 * Times resizing, solidifying and blurring by our image code, each beside another implementation
 * given the same picture and sizes. Fill copies a generated picture into an SImage for our side,
 * while the references read the raw bytes. A row is two benchmarks whose names differ only after
 * the slash, ours or std; the part before it is the name under which TargetsSet gives the row its
 * target, so all three spellings must agree.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <stb_image_resize.h>
#include <vector>

#include "BenchImages.h"
#include "RatioReporter.h"
#include "common/BlurReference.h"
#include "common/SolidifyReference.h"
#include "graphics/SImage.h"
#include "graphics/SImageBlur.h"

// Resizing beside stb_image_resize (triangle and Mitchell kernels, clamped
// edges, alpha not weighted); solidify beside the plain sweep and the blur
// beside direct window sums, the references the tests check them against.
namespace {

constexpr int kBlurRadius = 20;

// The pixels go over in one block, so the image's rows must lie as tightly as the picture's, at
// four bytes a pixel: 256 x 256 is 262,144 bytes.
void Fill(SImage& image, const BenchPicture& picture, int kind) {
    image.Create(picture.width, picture.height, kind);
    std::memcpy(image.pixels.get(), picture.pixels.data(), picture.pixels.size());
}

// Built on the first call and kept, so the pointers the rows below pass stay valid.
// BENCHMARK_CAPTURE evaluates its arguments when a benchmark runs, so registering a row does not
// build the picture.
const BenchPicture& Layer() {
    static const BenchPicture layer = MakeLayer(1820, 1024);
    return layer;
}

const BenchPicture& Frame() {
    static const BenchPicture frame = MakeFrame(256, 1);
    return frame;
}

void OursResize(benchmark::State& state, const BenchPicture* picture, int width, int height,
                int filter) {
    SImage image, target;
    Fill(image, *picture, SImage::kKindAlpha);
    for (auto _ : state)
        benchmark::DoNotOptimize(image.Resize(width, height, &target, filter));
    SetBatch(state, 1);
}

void StbResize(benchmark::State& state, const BenchPicture* picture, int width, int height,
               int filter) {
    // Only bicubic picks Mitchell; any other filter value falls to the triangle kernel, the
    // counterpart of bilinear.
    stbir_filter kernel =
        filter == SImage::kFilterBicubic ? STBIR_FILTER_MITCHELL : STBIR_FILTER_TRIANGLE;
    std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
    // Strides of 0 tell stb that rows are packed, 1820 x 4 = 7,280 bytes for the layer, and the
    // linear colour space keeps it from converting out of sRGB and back.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            stbir_resize_uint8_generic(picture->pixels.data(), picture->width, picture->height, 0,
                                       out.data(), width, height, 0, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                                       STBIR_EDGE_CLAMP, kernel, STBIR_COLORSPACE_LINEAR, nullptr));
    SetBatch(state, 1);
}

// An opaque figure over about 40% of a 512 x 512 frame.
std::vector<uint8_t> SolidifyFrame() {
    return MakeFrame(512, 3).pixels;
}

void OursSolidify(benchmark::State& state) {
    BenchPicture frame{512, 512, SolidifyFrame()};
    // Each pass must start from the unsolidified frame, so a new image is filled with the clock
    // stopped. It is freed at the end of the pass with the clock running, as the vector in
    // PlainSolidify is.
    for (auto _ : state) {
        state.PauseTiming();
        SImage image;
        Fill(image, frame, SImage::kKindAlpha);
        state.ResumeTiming();
        benchmark::DoNotOptimize(image.Solidify());
    }
    SetBatch(state, 1);
}

void PlainSolidify(benchmark::State& state) {
    std::vector<uint8_t> frame = SolidifyFrame();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<uint8_t> pixels = frame;
        state.ResumeTiming();
        benchmark::DoNotOptimize(SolidifyPlainSweep(pixels, 512, 512));
    }
    SetBatch(state, 1);
}

void OursBlur(benchmark::State& state) {
    SImage image;
    Fill(image, Layer(), SImage::kKindOpaque);
    // Built once for this size and radius, so its construction stays out of the timing.
    SImageBlur blur(image.width, image.height, kBlurRadius);
    for (auto _ : state)
        benchmark::DoNotOptimize(blur.Blur(&image));
    SetBatch(state, 1);
}

void DirectBlur(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BlurByWindowSums(Layer().pixels, Layer().width, Layer().height, kBlurRadius));
    SetBatch(state, 1);
}

} // namespace

BENCHMARK_CAPTURE(OursResize, bilinear, &Layer(), 320, 180, SImage::kFilterBilinear)
    ->Name("Resize bilinear 1820x1024 to 320x180/ours");
BENCHMARK_CAPTURE(StbResize, bilinear, &Layer(), 320, 180, SImage::kFilterBilinear)
    ->Name("Resize bilinear 1820x1024 to 320x180/std");
BENCHMARK_CAPTURE(OursResize, bicubic, &Layer(), 320, 180, SImage::kFilterBicubic)
    ->Name("Resize bicubic 1820x1024 to 320x180/ours");
BENCHMARK_CAPTURE(StbResize, bicubic, &Layer(), 320, 180, SImage::kFilterBicubic)
    ->Name("Resize bicubic 1820x1024 to 320x180/std");
// These rows double each side, where those above shrink it about 5.7 times (1820 / 320).
BENCHMARK_CAPTURE(OursResize, bilinear, &Frame(), 512, 512, SImage::kFilterBilinear)
    ->Name("Resize bilinear 256x256 to 512x512/ours");
BENCHMARK_CAPTURE(StbResize, bilinear, &Frame(), 512, 512, SImage::kFilterBilinear)
    ->Name("Resize bilinear 256x256 to 512x512/std");
BENCHMARK_CAPTURE(OursResize, bicubic, &Frame(), 512, 512, SImage::kFilterBicubic)
    ->Name("Resize bicubic 256x256 to 512x512/ours");
BENCHMARK_CAPTURE(StbResize, bicubic, &Frame(), 512, 512, SImage::kFilterBicubic)
    ->Name("Resize bicubic 256x256 to 512x512/std");
BENCHMARK(OursSolidify)->Name("Solidify 512x512 frame vs plain sweep/ours");
BENCHMARK(PlainSolidify)->Name("Solidify 512x512 frame vs plain sweep/std");
BENCHMARK(OursBlur)->Name("Blur radius 20 1820x1024 vs window sums/ours");
BENCHMARK(DirectBlur)->Name("Blur radius 20 1820x1024 vs window sums/std");

namespace {

// The constant exists to have the lambda run during static initialization, before main starts the
// benchmarks.
const bool TargetsSet = [] {
    for (const char* row :
         {"Resize bilinear 1820x1024 to 320x180", "Resize bicubic 1820x1024 to 320x180",
          "Resize bilinear 256x256 to 512x512", "Resize bicubic 256x256 to 512x512"})
        SetTarget(row, 1.2);
    SetTarget("Solidify 512x512 frame vs plain sweep", 0.1);
    SetTarget("Blur radius 20 1820x1024 vs window sums", 0.25);
    return true;
}();

} // namespace
