/*
 * Checks that painting and hit-testing a tree list cost about the same at 100,000 rows as at 100.
 * MakeTree fills a list, SCREEN paints it once into an offscreen context, and Paint and HitTest
 * then time their own call on that screen. The drawing begun in SCREEN stays open through the
 * whole timed loop and is ended by its destructor. A context that cannot be set up turns the run
 * into an error.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RatioReporter.h"
#include "graphics/SGpu.h"
#include "gui/list/SGuiList.h"
#include "gui/list/SGuiListCol.h"
#include "gui/list/SGuiListHitResult.h"
#include "gui/list/SGuiListItem.h"

// A tree of 100,000 rows in three columns scrolled to its middle, painted into an
// 800 x 600 context and hit-tested by a moving mouse, beside a tree of the same
// shape holding 100 rows: the cost follows the rows on screen, not the rows held.
namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kChildren = 9; // under each parent, expanded
constexpr int kMovesPerTurn = 100;

std::unique_ptr<SGuiList> MakeTree(int rows) {
    auto list = std::make_unique<SGuiList>();
    list->Create(SGuiList::kStyleColumnHeader | SGuiList::kStyleExpandIcon |
                 SGuiList::kStyleTreeLines | SGuiList::kStyleHighlight);
    list->GetCol(SGuiList::kRoot)->title = "Name";
    list->AddCol("Kind", 150, 0, SGuiList::kLast);
    list->AddCol("Size", 100, 0, SGuiList::kLast);
    // Each parent brings ten rows, itself and nine children, so 100,000 rows take 10,000 parents.
    // A count that is not a multiple of ten loses its remainder.
    for (int parent = 0; parent < rows / (kChildren + 1); parent++) {
        SGuiListItem group(list.get());
        group.expanded = true;
        const ID parentId = list->AddItem(group, SGuiList::kRoot, SGuiList::kLast, false);
        list->SetSubText(parentId, ("Folder " + std::to_string(parent)).c_str(), SGuiList::kRoot);
        list->SetSubText(parentId, "Folder", SGuiList::kSecond);
        for (int child = 0; child < kChildren; child++) {
            const ID childId =
                list->AddItem(SGuiListItem(list.get()), parentId, SGuiList::kLast, false);
            list->SetSubText(childId, ("File " + std::to_string(child)).c_str(), SGuiList::kRoot);
            list->SetSubText(childId, "Picture", SGuiList::kSecond);
            list->SetSubText(childId, "12 KB", SGuiList::kThird);
        }
    }
    // The layout is updated after the last row is in, and the scroll position is taken from the
    // content size only then.
    list->UpdateLayout();
    list->scroll.y = list->contentSize.y / 2;
    return list;
}

// A context showing the list once painted, its font selected.
struct SCREEN {
    explicit SCREEN(int rows) : list(MakeTree(rows)) {
        ok = gpu.InitOffscreen(kWidth, kHeight) && gpu.BeginDraw();
        gpu.font = list->font;
        // This first paint is not timed, so work that is done only once stays out of the results.
        list->Draw(&gpu, {0, 0, kWidth, kHeight});
    }
    ~SCREEN() {
        if (ok) gpu.EndDraw();
    }

    std::unique_ptr<SGuiList> list;
    SGpu gpu;
    bool ok = false;
};

void Paint(benchmark::State& state, int rows) {
    SCREEN screen(rows);
    if (!screen.ok) {
        state.SkipWithError("no drawing context");
        return;
    }
    for (auto _ : state)
        screen.list->Draw(&screen.gpu, {0, 0, kWidth, kHeight});
    SetBatch(state, 1);
}

void HitTest(benchmark::State& state, int rows) {
    SCREEN screen(rows);
    if (!screen.ok) {
        state.SkipWithError("no drawing context");
        return;
    }
    // One result object is handed to each move in turn. The steps of 37 and 53 wrap at the edges
    // and scatter the points: move 1 is at (37, 53), move 22 at (14, 566).
    SGuiListHitResult hover;
    for (auto _ : state)
        for (int move = 0; move < kMovesPerTurn; move++)
            benchmark::DoNotOptimize(
                screen.list->HitTest(&hover, (move * 37) % kWidth, (move * 53) % kHeight));
    SetBatch(state, kMovesPerTurn);
}

const bool Registered = [] {
    RegisterPair(
        "List of 100,000 rows painted, against 100 rows", 1.2,
        [](benchmark::State& state) { Paint(state, 100000); },
        [](benchmark::State& state) { Paint(state, 100); });
    RegisterPair(
        "List of 100,000 rows hit-tested by a mouse move, against 100 rows", 1.2,
        [](benchmark::State& state) { HitTest(state, 100000); },
        [](benchmark::State& state) { HitTest(state, 100); });
    return true;
}();

} // namespace
