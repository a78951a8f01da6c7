/*
 * Sends typed characters to a PGuiCode control and paints it into an offscreen context after each
 * one. CODEVIEW holds the cell, the control and the context for one run, TypeAt loads a script
 * into it and does the typing, and the two benchmarks differ only in script length and line. Their
 * names share a stem and end in /ours and /std, and the target is set under that same stem, so the
 * three strings must change together.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchScripts.h"
#include "RatioReporter.h"
#include "editors/script/PGuiCode.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"

// The script code view on a long script beside a short one: typing (with its
// re-indent and hint) and painting must not grow with the length of the script.
namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kLongText = 100000, kLongLine = 50003;
constexpr int kShortText = 100, kShortLine = 53;
constexpr int kTypedPerLine = 200;

std::string Script(int lines) {
    return BlockScript(lines, [](int n) {
        return "	show O_DOOR_" + std::to_string(n % 97) + " // line " + std::to_string(n);
    });
}

struct CODEVIEW {
    SGuiCell cell{nullptr, nullptr, nullptr};
    PGuiCode* code = nullptr;
    SGpu gpu;

    CODEVIEW() {
        EnsureInterpreter();
        // The plain pointer is taken before ownership moves to the cell, so code is valid only
        // while the cell keeps this control.
        auto made = std::make_unique<PGuiCode>();
        code = made.get();
        cell.SetControl(std::move(made));
        code->Create(SGuiText::kStyleEditor);
        code->SetPage(nullptr);
        code->UpdateKeywords();
        code->vScroll = code->hScroll = true;
        cell.laidOutSize = {kWidth, kHeight};
        gpu.InitOffscreen(kWidth, kHeight);
    }
    void Paint() {
        if (!gpu.BeginDraw()) return;
        const REC2 view = code->GetViewRect();
        code->Draw(&gpu, view);
        code->DrawCaret(&gpu);
        gpu.EndDraw();
    }
};

void TypeAt(benchmark::State& state, int lines, int line) {
    CODEVIEW view;
    view.code->SetCode(Script(lines).c_str());
    view.code->OnMessage(kCtrlLaidOut, 0, 0, nullptr);
    // Typing starts at the end of the line, and this column also marks where the typed run is cut
    // off again.
    const int start = view.code->GetLine(line).GetLength();
    view.code->Select(line, start, -1, -1, -1);
    view.code->scrollRequest = SGuiText::kScrollCentreCaret;
    view.Paint();
    int typed = 0;
    for (auto _ : state) {
        view.code->OnMessage(kCtrlChar, 'x', 0, nullptr);
        view.Paint();
        // After 200 characters the typed run is selected and deleted with the clock stopped. This
        // keeps the line from growing with the iteration count, which would make later keystrokes
        // dearer than early ones.
        if (++typed < kTypedPerLine) continue;
        state.PauseTiming();
        view.code->Select(line, start, line, start + typed, -1);
        view.code->DeleteSelection();
        typed = 0;
        state.ResumeTiming();
    }
    SetBatch(state, 1);
}

void TypeInLongScript(benchmark::State& state) {
    TypeAt(state, kLongText, kLongLine);
}

void TypeInShortScript(benchmark::State& state) {
    TypeAt(state, kShortText, kShortLine);
}

} // namespace

BENCHMARK(TypeInLongScript)
    ->Name("Code view: type and paint at line 50,000 of 100,000 vs 50 of 100/ours");
BENCHMARK(TypeInShortScript)
    ->Name("Code view: type and paint at line 50,000 of 100,000 vs 50 of 100/std");

namespace {

const bool TargetsSet = [] {
    SetTarget("Code view: type and paint at line 50,000 of 100,000 vs 50 of 100", 1.3);
    return true;
}();

} // namespace
