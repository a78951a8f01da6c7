#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RatioReporter.h"
#include "graph/SGraphBoard.h"
#include "graph/SGraphBox.h"
#include "graph/SGraphPlug.h"
#include "graph/SGuiGraph.h"
#include "graphics/SGpu.h"
#include "gui/core/SGuiCell.h"

// A graph of 10,000 boxes (a name, a value, an input and an output each, linked
// in chains) scrolled to its middle and drawn into an 800 x 600 context, beside
// the same view holding 100 such boxes: culling keeps the cost with what shows.
namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kChainLength = 10;
constexpr int kColumnStep = 160;
constexpr int kRowStep = 80;

// A view in a cell of the context's size, its board filled.
struct GRAPHSCREEN {
    explicit GRAPHSCREEN(int boxes) {
        cell.laidOutSize = VEC2{kWidth, kHeight};
        view.cell = &cell;
        view.Create(0);
        view.board = view.CreateBoard();
        SGraphBoard& board = *view.board;
        // Square grids: both views show as many boxes.
        const int columns = boxes >= 10000 ? 100 : 10;
        SGraphBox* previous = nullptr;
        for (int i = 0; i < boxes; i++) {
            auto box = std::make_unique<SGraphBox>();
            box->view = &view;
            box->board = &board;
            box->id = board.TakeNextId();
            box->name = ("Box " + std::to_string(i)).c_str();
            box->value = std::to_string(i * 7).c_str();
            box->x = (i % columns) * kColumnStep;
            box->y = (i / columns) * kRowStep;
            SGraphBox* added = board.AddBox(std::move(box), /*record=*/false);
            SGraphPlug* in = added->AddPlug(SGraphPlug::kKindInput, "in");
            added->AddPlug(SGraphPlug::kKindOutput, "out");
            if (previous && i % kChainLength != 0) previous->GetSecondPlug()->AddLink(in);
            previous = added;
        }
        board.ClearSelection(/*record=*/false);
        const REC2 bounds = SGraphBoard::GetBoxesBounds(board.GetBoxArray());
        board.CenterOnPoint(VEC2{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2});
        ok = gpu.InitOffscreen(kWidth, kHeight) && gpu.BeginDraw();
    }
    ~GRAPHSCREEN() {
        if (ok) gpu.EndDraw();
        view.ClearBoard();
        view.cell = nullptr;
    }

    SGuiCell cell{nullptr, nullptr, nullptr};
    SGuiGraph view;
    SGpu gpu;
    bool ok = false;
};

void DrawGraph(benchmark::State& state, int boxes) {
    GRAPHSCREEN screen(boxes);
    if (!screen.ok) {
        state.SkipWithError("no drawing context");
        return;
    }
    for (auto _ : state)
        screen.view.Draw(&screen.gpu, {0, 0, kWidth, kHeight});
    SetBatch(state, 1);
}

// A clipboard record of nodes chained output to input, each with a name.
std::string ChainClipboard(int nodes) {
    std::string text = R"({"signature":"VNKGRAPH","boxes":[)";
    for (int i = 0; i < nodes; i++) {
        const int id = 3 * i + 1;
        if (i > 0) text += ',';
        text += R"({"id":)" + std::to_string(id) + R"(,"name":"Node )" + std::to_string(i) +
                R"(","x":)" + std::to_string((i % kChainLength) * kColumnStep) + R"(,"y":)" +
                std::to_string((i / kChainLength) * kRowStep) + R"(,"plugs":[{"id":)" +
                std::to_string(id + 1) + R"(,"type":2},{"id":)" + std::to_string(id + 2) +
                R"(,"type":3)";
        if (i + 1 < nodes) text += R"(,"trgs":[)" + std::to_string(id + 4) + "]";
        text += "}]}";
    }
    return text + "]}";
}

// An empty board in a view of the context's size.
struct PASTESCREEN {
    PASTESCREEN() {
        cell.laidOutSize = VEC2{kWidth, kHeight};
        view.cell = &cell;
        view.Create(0);
        view.board = view.CreateBoard();
    }
    ~PASTESCREEN() {
        view.ClearBoard();
        view.cell = nullptr;
    }
    SGuiCell cell{nullptr, nullptr, nullptr};
    SGuiGraph view;
};

// One paste of the chain into an empty board; the board is made and deleted
// with the clock stopped.
void PasteChain(benchmark::State& state, int nodes) {
    const std::string text = ChainClipboard(nodes);
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<PASTESCREEN>();
        state.ResumeTiming();
        const bool pasted = screen->view.board->Paste(nullptr, text.c_str());
        state.PauseTiming();
        const bool whole = pasted && screen->view.board->GetBoxCount() == nodes;
        screen.reset();
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the chain did not paste");
            break;
        }
    }
    SetBatch(state, 1);
}

constexpr int kLargePaste = 40000;
constexpr int kSmallPaste = 10000;

const bool Registered = [] {
    RegisterPair(
        "Graph of 10,000 boxes drawn, against 100 boxes", 1.5,
        [](benchmark::State& state) { DrawGraph(state, 10000); },
        [](benchmark::State& state) { DrawGraph(state, 100); });
    RegisterPair(
        "graph paste, 40,000 vs 10,000 nodes", 5,
        [](benchmark::State& state) { PasteChain(state, kLargePaste); },
        [](benchmark::State& state) { PasteChain(state, kSmallPaste); });
    return true;
}();

} // namespace
