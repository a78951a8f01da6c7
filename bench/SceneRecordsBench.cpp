#include <memory>
#include <string>

#include "BenchSceneProject.h"
#include "BenchScratch.h"
#include "HeapKeptWhole.h"
#include "RatioReporter.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonTeardown.h"
#include "scene/PSceneModel.h"
#include "scene/PSceneModelItem.h"

// The records of a large scene made from its object in the document, against
// parsing the same scene's text: making the records may cost no more than
// reading the text they come from.
namespace {

constexpr int kObjects = 40;
constexpr int kGrids = 8;
constexpr int kCellsPerGrid = 1000;
constexpr int kCellsPerRow = 40;

// Grids of cells in rows, each bridged to the one on its right (the last of a
// row to the first).
std::string MakeGrid() {
    std::string cells;
    for (int i = 0; i < kCellsPerGrid; i++) {
        const int col = i % kCellsPerRow - kCellsPerRow / 2;
        const int row = i / kCellsPerRow;
        const int next = (i + 1) % kCellsPerRow == 0 ? col - kCellsPerRow + 1 : col + 1;
        const uint32_t key = (uint32_t(row) & 0xFFFF) << 16 | (uint32_t(next) & 0xFFFF);
        if (i) cells += ",";
        cells += R"({"col":)" + std::to_string(col) + R"(,"row":)" + std::to_string(row) +
                 R"(,"bridge":")" + std::to_string(key) + R"(","dirBridge":"1"})";
    }
    return R"({"cells":[)" + cells + "]}";
}

std::string MakeSceneText() {
    std::string grids;
    const std::string grid = MakeGrid();
    for (int g = 0; g < kGrids; g++)
        grids += (g ? "," : "") + grid;
    std::string objects;
    for (int i = 0; i < kObjects; i++)
        objects += std::string(i ? "," : "") + R"({"uid":"O_BENCH","id":)" + std::to_string(i + 1) +
                   R"(,"grids":[)" + grids + "]}";
    return R"({"uid":"S_BENCH","sid":2,"objects":[)" + objects + "]}";
}

// The scene opened and written back once, so that it stands as the editor keeps
// it, every key of every cell written; the reference parses its text as it then
// stands.
struct SCENE_BENCH {
    SCENE_BENCH() {
        ok = host.Open(scratch, R"({"general":{"version":"15"},"objects":[{"uid":"O_BENCH",)"
                                R"("sid":1}],"scenes":[)" +
                                    MakeSceneText() + "]}");
        model.LoadItems(/*imagesOnly=*/false);
        ok = ok && model.items.GetCount() == kObjects;
        for (int i = 0; i < model.items.GetCount(); i++)
            model.items[i]->Save(/*withChildren=*/true, nullptr);
        text = host.GetSceneAsset()->ToString(0).GetText();
        // Parsed once so that the JSON pool holds its slabs before the first turn,
        // whose parse would otherwise fault them in alone.
        {
            SJsonObj warm;
            warm.Parse(text.c_str(), nullptr);
        }
        SJsonTeardown::Drain();
    }

    SCRATCH scratch{"scene"};
    BenchSceneProject host;
    PSceneModel model{&host};
    std::string text;
    bool ok = false;
};

SCENE_BENCH& GetScene() {
    static SCENE_BENCH made;
    return made;
}

// Both sides keep what they free in the heap, and the parse's tree of the
// iteration before is deleted with the clock stopped, to its end: left to the
// teardown thread, that deletion ran beside the next parse on the row's one core.
void OursLoadItems(benchmark::State& state) {
    SCENE_BENCH& scene = GetScene();
    if (!scene.ok) state.SkipWithError("the scene did not open");
    HeapKeptWhole kept;
    for (auto _ : state) {
        state.PauseTiming();
        scene.model.Clear(/*closing=*/false);
        state.ResumeTiming();
        scene.model.LoadItems(/*imagesOnly=*/false);
    }
    SetBatch(state, 1);
}

void ParseSceneText(benchmark::State& state) {
    SCENE_BENCH& scene = GetScene();
    HeapKeptWhole kept;
    std::unique_ptr<SJsonObj> last;
    for (auto _ : state) {
        state.PauseTiming();
        last.reset();
        SJsonTeardown::Drain();
        state.ResumeTiming();
        auto document = std::make_unique<SJsonObj>();
        if (!document->Parse(scene.text.c_str(), nullptr)) state.SkipWithError("parse failed");
        last = std::move(document);
    }
    last.reset();
    SJsonTeardown::Drain();
    SetBatch(state, 1);
}

const bool kSceneRow = [] {
    RegisterPair("scene records loaded, 40 objects \xC3\x97 8 grids \xC3\x97 1,000 bridged cells",
                 1.0, OursLoadItems, ParseSceneText, Cores::kOne);
    return true;
}();

} // namespace
