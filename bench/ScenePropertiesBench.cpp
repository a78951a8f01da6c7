#include <string>

#include "BenchSceneProject.h"
#include "BenchScratch.h"
#include "RatioReporter.h"
#include "editors/scene/PGuiScene.h"
#include "gui/list/SGuiList.h"
#include "scene/PSceneModelItem.h"

// The scene's Properties sheet with a thousand labels selected: filled in update
// mode, each key one row however many labels share it, against the same fill
// into a sheet without update mode, which appends every row of every label.
namespace {

constexpr int kLabels = 1000;
constexpr int kColumnWidth = 100;
constexpr uint64_t kUpdateSheet = 0x108030;
constexpr uint64_t kPlainSheet = kUpdateSheet & ~SGuiList::kStyleMultiProperty;

struct SHEET_BENCH {
    SHEET_BENCH() {
        ok = host.Open(scratch, R"({"general":{"version":"15"},)"
                                R"("scenes":[{"uid":"S_BENCH","sid":2}]})");
        view.SetHost(&host);
        for (int i = 0; ok && i < kLabels; i++) {
            PSceneModel::_PItem* label = view.AddLabel();
            ok = label != nullptr;
            if (!ok) break;
            label->name = ("LABEL_" + std::to_string(i)).c_str();
            label->x = i;
            view.SelectItem(label, /*mark=*/false);
        }
        for (SGuiList* sheet : {&merged, &plain}) {
            sheet->Create(sheet == &merged ? kUpdateSheet : kPlainSheet);
            sheet->AddCol("", kColumnWidth, 0, SGuiList::kLast);
            sheet->AddCol("", kColumnWidth, 0, SGuiList::kLast);
        }
    }

    SCRATCH scratch{"sceneproperties"};
    BenchSceneProject host;
    PGuiScene view;
    SGuiList merged;
    SGuiList plain;
    bool ok = false;
};

SHEET_BENCH& GetSheet() {
    static auto* made = new SHEET_BENCH;
    return *made;
}

void Fill(benchmark::State& state, SGuiList& sheet) {
    SHEET_BENCH& bench = GetSheet();
    if (!bench.ok) state.SkipWithError("the scene did not open");
    bench.view.SetPropertyList(&sheet);
    for (auto _ : state)
        bench.view.FillPropertySheet();
    bench.view.SetPropertyList(nullptr);
    SetBatch(state, kLabels);
}

void OursMergedFill(benchmark::State& state) {
    Fill(state, GetSheet().merged);
}

void PlainFill(benchmark::State& state) {
    Fill(state, GetSheet().plain);
}

const bool kSheetRows = [] {
    RegisterPair("Properties sheet for 1,000 selected labels", 2.0, OursMergedFill, PlainFill,
                 Cores::kOne);
    return true;
}();

} // namespace
