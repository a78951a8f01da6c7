#include <benchmark/benchmark.h>

#include <string>

#include "BenchBlockView.h"
#include "BenchScripts.h"
#include "RatioReporter.h"
#include "editors/script/PGuiVisual.h"
#include "graphics/SGpu.h"

// The block view on a long script beside a short one: laying out (widths are
// measured once per block) and painting one screen must stay near the short one.
namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kLongScript = 10000, kShortScript = 100;

std::string Script(int lines) {
    return BlockScript(lines, [](int n) {
        return "add x" + std::to_string(n % 97) + " " + std::to_string(n) + " // line";
    });
}

void LayOutAndPaint(benchmark::State& state, int blocks) {
    EnsureInterpreter();
    BENCH_BLOCKVIEW shown(kWidth, kHeight);
    PGuiVisual* view = shown.view;
    SGpu gpu;
    gpu.InitOffscreen(kWidth, kHeight);
    view->SetCode(Script(blocks).c_str(), true);
    view->scroll.y = blocks / 2;
    for (auto _ : state) {
        view->Layout(/*updateScroll=*/true);
        if (!gpu.BeginDraw()) continue;
        view->Draw(&gpu, view->GetViewRect());
        gpu.EndDraw();
    }
    SetBatch(state, 1);
}

void LongScript(benchmark::State& state) {
    LayOutAndPaint(state, kLongScript);
}

void ShortScript(benchmark::State& state) {
    LayOutAndPaint(state, kShortScript);
}

} // namespace

BENCHMARK(LongScript)->Name("Block view: lay out and paint 10,000 blocks vs 100/ours");
BENCHMARK(ShortScript)->Name("Block view: lay out and paint 10,000 blocks vs 100/std");

namespace {

const bool TargetsSet = [] {
    SetTarget("Block view: lay out and paint 10,000 blocks vs 100", 2);
    return true;
}();

} // namespace
