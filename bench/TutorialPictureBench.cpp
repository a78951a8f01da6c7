#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "editors/help/TutorialPicture.h"
#include "graphics/SImage.h"

// A tutorial thumbnail one pixel wide and a million tall, fitted, beside one of
// 8,900: only the kept rows are scaled, so the tall one costs about as much.
// Scaled whole first, it would cost a hundred times more.
namespace {

constexpr int kTallHeight = 1 << 20;
constexpr int kShortHeight = 8900;

void Fit(benchmark::State& state, int height) {
    for (auto _ : state) {
        state.PauseTiming();
        SImage picture;
        const bool made = picture.Create(1, height, SImage::kKindAlpha);
        state.ResumeTiming();
        if (!made) {
            state.SkipWithError("no picture");
            return;
        }
        FitTutorialPicture(picture);
        benchmark::DoNotOptimize(picture.pixels);
    }
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair(
        "Tutorial picture: 1 x 1,048,576 fitted, against 1 x 8,900", 2.0,
        [](benchmark::State& state) { Fit(state, kTallHeight); },
        [](benchmark::State& state) { Fit(state, kShortHeight); }, Cores::kOne);
    return true;
}();

} // namespace
