#include <random>
#include <string>

#include "BenchSceneProject.h"
#include "BenchScratch.h"
#include "RatioReporter.h"
#include "editors/scene/PGuiScene.h"
#include "graphics/SGpu.h"
#include "scene/PSceneModelItem.h"

// The pointer over many items: a hit test against the bounds of every item
// computed at each point, and a pass of a move drag (the ghosts rebuilt and the
// view painted) against painting the same view alone.
namespace {

constexpr int kHitItems = 2000;
constexpr int kHitPoints = 1000;
constexpr int kMovedItems = 500;
constexpr int kSceneWidth = 2000;
constexpr int kSceneHeight = 1000;
constexpr int kItemWidth = 60;
constexpr int kItemHeight = 40;
constexpr int kViewWidth = 800;
constexpr int kViewHeight = 450;
constexpr unsigned kSeed = 71;

// A scene of labels spread over it, at zoom 1, in the view's model.
struct INPUT_BENCH {
    INPUT_BENCH() {
        host.viewSize = VEC2{kViewWidth, kViewHeight};
        ok = host.Open(scratch, R"({"general":{"version":"15"},)"
                                R"("scenes":[{"uid":"S_BENCH","sid":1}]})");
        view.SetHost(&host);
        view.LoadItems(/*imagesOnly=*/false);
        view.sceneWidth = kSceneWidth;
        view.sceneHeight = kSceneHeight;
        std::mt19937 random(kSeed);
        std::uniform_int_distribution<int> x(0, kSceneWidth - kItemWidth);
        std::uniform_int_distribution<int> y(0, kSceneHeight - kItemHeight);
        for (int i = 0; ok && i < kHitItems; i++) {
            PSceneModel::_PItem* label = view.AddLabel();
            ok = label != nullptr;
            if (!ok) break;
            label->x = x(random);
            label->y = y(random);
            label->width = kItemWidth;
            label->height = kItemHeight;
        }
        for (int i = 0; i < kHitPoints; i++)
            points.push_back(VEC2{x(random), y(random)});
    }

    SCRATCH scratch{"sceneinput"};
    BenchSceneProject host;
    PGuiScene view;
    std::vector<VEC2> points;
    bool ok = false;
};

INPUT_BENCH& GetInput() {
    static INPUT_BENCH made;
    return made;
}

void OursHitTest(benchmark::State& state) {
    INPUT_BENCH& bench = GetInput();
    if (!bench.ok) state.SkipWithError("the scene did not open");
    for (auto _ : state)
        for (VEC2 point : bench.points)
            benchmark::DoNotOptimize(bench.view.HitTestItem(0, point, /*withStills=*/false));
    SetBatch(state, kHitPoints);
}

// The topmost item whose bounds hold the point, every item's bounds computed.
void BoundsHitTest(benchmark::State& state) {
    INPUT_BENCH& bench = GetInput();
    if (!bench.ok) state.SkipWithError("the scene did not open");
    for (auto _ : state)
        for (VEC2 point : bench.points) {
            const PSceneModel::_PItem* hit = nullptr;
            for (int i = 0; i < bench.view.items.GetCount(); i++) {
                const PSceneModel::_PItem* item = bench.view.items[i];
                if (bench.view.ViewToSceneRect(item->GetBounds()).Contains(point.x, point.y))
                    hit = item;
            }
            benchmark::DoNotOptimize(hit);
        }
    SetBatch(state, kHitPoints);
}

// The first items selected, painted in scene editing with or without the ghosts
// of a move.
void PaintView(benchmark::State& state, bool moving) {
    INPUT_BENCH& bench = GetInput();
    if (!bench.ok) state.SkipWithError("the scene did not open");
    PGuiScene& view = bench.view;
    view.ClearSelection(/*unmark=*/false);
    for (int i = 0; i < kMovedItems; i++)
        view.SelectItem(view.items[i], /*mark=*/false);
    SGpu canvas;
    if (!canvas.InitOffscreen(kViewWidth, kViewHeight)) state.SkipWithError("no offscreen canvas");
    bench.host.gpu = &canvas;
    SCENE_DRAW_PARAMS params;
    params.mode = PSceneModel::kModeScene;
    params.pointer = VEC2{-1, -1};
    view.moveActive = moving;
    int step = 0;
    for (auto _ : state) {
        step++;
        if (moving) view.RebuildGhosts(VEC2{step % kItemWidth, step % kItemHeight});
        canvas.BeginDraw();
        view.DrawScene(canvas, params);
        canvas.EndDraw();
    }
    view.moveActive = false;
    view.ghostRects.RemoveAll();
    view.ClearSelection(/*unmark=*/false);
    bench.host.gpu = nullptr;
    SetBatch(state, 1);
}

void OursMovePass(benchmark::State& state) {
    PaintView(state, /*moving=*/true);
}

void PaintAlone(benchmark::State& state) {
    PaintView(state, /*moving=*/false);
}

const bool kInputRows = [] {
    RegisterPair("hit test, 1,000 points over 2,000 items", 1.5, OursHitTest, BoundsHitTest,
                 Cores::kOne);
    RegisterPair("move drag, one pass over 500 selected items", 1.3, OursMovePass, PaintAlone,
                 Cores::kOne);
    return true;
}();

} // namespace
