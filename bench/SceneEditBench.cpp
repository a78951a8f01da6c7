#include <string>
#include <vector>

#include "BenchSceneProject.h"
#include "BenchScratch.h"
#include "RatioReporter.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "editors/scene/PGuiScene.h"
#include "graphics/SGpu.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"

// Editing a walk grid: a ring's inside filled and emptied again against the same
// cells made and removed in the document alone, and the grid drawn with most of
// its cells off the view against the cells on the view alone.
namespace {

constexpr int kRingSide = 90;
constexpr int kViewSide = 160;
constexpr int kFarCells = 7900;
constexpr int kCellsPerRow = 100;
constexpr int kCellSide = 16;

// A project of one object in a scene; the view's model over it.
struct EDIT_BENCH {
    EDIT_BENCH() {
        host.viewSize = VEC2{kViewSide, kViewSide};
        ok = host.Open(
            scratch,
            R"({"general":{"version":"15"},"objects":[{"uid":"O_BENCH","sid":1}],)"
            R"("scenes":[{"uid":"S_BENCH","sid":2,"objects":[{"uid":"O_BENCH","id":1}]}]})");
        view.SetHost(&host);
        view.LoadItems(/*imagesOnly=*/false);
        ok = ok && view.items.GetCount() == 1;
    }
    PSceneModel::_PItem* Object() { return view.items[0]; }
    SJsonArray* Cells() {
        return Object()->json->GetArray("grids")->GetObjAt(0)->GetArray("cells");
    }
    void Empty() {
        while (Object()->grids[0].GetCount())
            view.RemoveCell(Object()->grids[0][0], /*markModified=*/false);
    }

    SCRATCH scratch{"sceneedit"};
    BenchSceneProject host;
    PGuiScene view;
    bool ok = false;
};

EDIT_BENCH& GetEdit() {
    static EDIT_BENCH made;
    return made;
}

void AddRing(EDIT_BENCH& edit) {
    for (int i = 0; i < kRingSide; i++) {
        edit.view.AddCell(edit.Object(), i, 0);
        edit.view.AddCell(edit.Object(), i, kRingSide - 1);
        if (i == 0 || i == kRingSide - 1) continue;
        edit.view.AddCell(edit.Object(), 0, i);
        edit.view.AddCell(edit.Object(), kRingSide - 1, i);
    }
}

constexpr int kInside = (kRingSide - 2) * (kRingSide - 2);

void OursFillAndRemove(benchmark::State& state) {
    EDIT_BENCH& edit = GetEdit();
    if (!edit.ok) state.SkipWithError("the scene did not open");
    for (auto _ : state) {
        state.PauseTiming();
        edit.Empty();
        AddRing(edit);
        state.ResumeTiming();
        edit.view.FillEmptyCells(edit.Object(), 1, 1);
        SArray<PSceneModel::_PCell*>& grid = edit.Object()->grids[0];
        for (int i = grid.GetCount() - 1; i >= 0; i--)
            if (grid[i]->col > 0 && grid[i]->col < kRingSide - 1 && grid[i]->row > 0 &&
                grid[i]->row < kRingSide - 1)
                edit.view.RemoveCell(grid[i], /*markModified=*/true);
    }
    SetBatch(state, kInside);
}

// The same cells, every key a cell writes, made and removed in the document.
void JsonFillAndRemove(benchmark::State& state) {
    SJsonObj model;
    PSceneModel::_PCell(nullptr, nullptr, 0, 0).Save(/*alsoBridged=*/false, &model);
    SJsonArray cells;
    std::vector<SJsonObj*> made;
    for (auto _ : state) {
        made.clear();
        for (int row = 1; row < kRingSide - 1; row++)
            for (int col = 1; col < kRingSide - 1; col++) {
                SJsonObj* cell = cells.AddObj(-1);
                cell->CopyFrom(model);
                cell->SetInt("col", col);
                cell->SetInt("row", row);
                made.push_back(cell);
            }
        for (auto cell = made.rbegin(); cell != made.rend(); ++cell)
            cells.Remove(*cell);
    }
    SetBatch(state, kInside);
}

// Cells in rows well away from the view, and ten rows of ten on it.
void AddGrid(EDIT_BENCH& edit, bool farCells) {
    edit.Empty();
    edit.view.EnterGridEditing(edit.Object());
    if (farCells)
        for (int i = 0; i < kFarCells; i++)
            edit.view.AddCell(edit.Object(), i % kCellsPerRow + kViewSide, i / kCellsPerRow);
    const int onView = kViewSide / kCellSide;
    for (int row = 0; row < onView; row++)
        for (int col = 0; col < onView; col++)
            edit.view.AddCell(edit.Object(), col, row);
}

void PaintGrid(benchmark::State& state, bool farCells) {
    EDIT_BENCH& edit = GetEdit();
    if (!edit.ok) state.SkipWithError("the scene did not open");
    AddGrid(edit, farCells);
    SGpu canvas;
    if (!canvas.InitOffscreen(kViewSide, kViewSide)) state.SkipWithError("no offscreen canvas");
    edit.host.gpu = &canvas;
    SCENE_DRAW_PARAMS params;
    params.mode = PSceneModel::kModeGrid;
    params.pointer = VEC2{-1, -1};
    for (auto _ : state) {
        canvas.BeginDraw();
        edit.view.DrawScene(canvas, params);
        canvas.EndDraw();
    }
    edit.view.EnterSceneEditing();
    edit.host.gpu = nullptr;
    SetBatch(state, 1);
}

void OursPaintGrid(benchmark::State& state) {
    PaintGrid(state, /*farCells=*/true);
}

void PaintViewCellsAlone(benchmark::State& state) {
    PaintGrid(state, /*farCells=*/false);
}

const bool kEditRows = [] {
    RegisterPair("cells filled and removed, 90 \xC3\x97 90 ring", 3.0, OursFillAndRemove,
                 JsonFillAndRemove, Cores::kOne);
    RegisterPair("grid editing painted, 8,000 cells with 100 on screen", 1.5, OursPaintGrid,
                 PaintViewCellsAlone, Cores::kOne);
    return true;
}();

} // namespace
