#include <benchmark/benchmark.h>

#include <memory>

#include "RatioReporter.h"
#include "editors/project/PGuiLayout.h"
#include "graphics/SGpu.h"
#include "graphics/SGpuApp.h"
#include "graphics/SImage.h"
#include "gui/core/SGuiCell.h"
#include "project/LayoutSection.h"

// The project page's layout view painted with the inventory bar of a new
// project: its cells 8 game pixels wide on a bar 4,000,000 pixels long, beside
// the same view with the bar 1,820 pixels wide at 64. Only the cells in view
// are drawn, so the long bar costs about what the short one does.
namespace {

constexpr int kViewWidth = 910;
constexpr int kViewHeight = 512;
constexpr int kPictureCount = 20;
constexpr int kObjectPicture = 5;
constexpr int kPictureSide = 32;

struct LAYOUTBENCH {
    explicit LAYOUTBENCH(int barWidth, int grid) {
        if (!GpuApp) {
            device = std::make_unique<SGpuApp>();
            device->CreateDevice();
        }
        gpu.InitOffscreen(kViewWidth, kViewHeight);
        auto picture = std::make_unique<SImage>();
        picture->Create(kPictureSide, kPictureSide, SImage::kKindOpaque);
        view.images.assign(kPictureCount, nullptr);
        view.images[kObjectPicture] = gpu.CreateSurfaceCopy(picture.get());
        view.pictures.resize(kPictureCount);
        view.pictures[kObjectPicture] = std::move(picture);
        cell.laidOutSize = VEC2{kViewWidth, kViewHeight};
        view.cell = &cell;
        for (int kind = 0; kind < kLayoutItemCount; kind++) {
            auto item = std::make_unique<PGuiLayout::_PItem>();
            item->kind = kind;
            view.items.push_back(std::move(item));
        }
        PGuiLayout::_PItem& items = *view.items[kLayoutItems];
        items.active = true;
        items.y = 880;
        items.width = barWidth;
        items.height = 128;
        items.grid = grid;
    }
    ~LAYOUTBENCH() { view.cell = nullptr; }

    void Paint() {
        gpu.BeginDraw();
        view.Draw(&gpu, REC2{0, 0, kViewWidth, kViewHeight});
        gpu.EndDraw();
    }

    std::unique_ptr<SGpuApp> device;
    SGpu gpu;
    SGuiCell cell{nullptr, nullptr, nullptr};
    PGuiLayout view;
};

void Paint(benchmark::State& state, int barWidth, int grid) {
    LAYOUTBENCH bench(barWidth, grid);
    for (auto _ : state)
        bench.Paint();
    SetBatch(state, 1);
}

void OursLongBar(benchmark::State& state) {
    Paint(state, 4000000, 8);
}

void ShortBar(benchmark::State& state) {
    Paint(state, 1820, 64);
}

const bool registered = [] {
    RegisterPair("layout view painted, ITEMS at grid 8 on a 4,000,000-pixel bar", 1.5, OursLongBar,
                 ShortBar, Cores::kOne);
    return true;
}();

} // namespace
