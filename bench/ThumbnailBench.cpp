#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RatioReporter.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/controls/SGuiThumbnail.h"
#include "gui/core/SGuiCell.h"

// A thumbnail browser of 10,000 labelled pictures scrolled to its middle and
// painted into an 800 x 600 context, beside one holding 100: the items above the
// view are only counted, and every picture was resampled when it was given.
namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kPictureSide = 64;
constexpr ID kLast{4}; // the position that appends

struct BROWSER {
    explicit BROWSER(int count) {
        ok = gpu.InitOffscreen(kWidth, kHeight) && gpu.BeginDraw();
        if (!ok) return;
        ok = picture.Create(kPictureSide, kPictureSide, SImage::kKindOpaque);
        if (!ok) return;
        const int bytes = kPictureSide * kPictureSide * 3;
        for (int i = 0; i < bytes; i++)
            picture.pixels[i] = uint8_t(i * 2654435761u >> 24);
        // One surface for every item, as the control makes one per item when
        // given its image: painting only draws it.
        surface = gpu.CreateSurface(&picture);
        // Laid out in a cell of the context's size, without a window.
        auto made = std::make_unique<SGuiThumbnail>();
        made->Create(0);
        made->option |= SGuiThumbnail::kOptionLabel;
        cell.SetControl(std::move(made));
        cell.rect = {0, 0, kWidth, kHeight};
        cell.laidOutSize = {kWidth, kHeight};
        SGuiThumbnail& control = Control();
        control.SetViewSize(kWidth, kHeight);
        for (int i = 0; i < count; i++) {
            const ID id = control.AddTextItem(("Picture " + std::to_string(i)).c_str(), kLast);
            SGuiThumbnail::_SItem* item = control.FindItem(id);
            item->surface = surface;
            item->ownsSurface = false;
            item->imageRect = {0, 0, control.itemWidth, control.itemHeight};
        }
        control.UpdateLayout();
        control.scroll.y = (control.contentSize.y - kHeight) / 2;
        gpu.font = control.font;
    }
    ~BROWSER() {
        if (cell.control) Control().Clear();
        if (ok) gpu.EndDraw();
    }
    SGuiThumbnail& Control() { return static_cast<SGuiThumbnail&>(*cell.control); }

    SGpu gpu;
    SImage picture;
    SSurface* surface = nullptr;
    SGuiCell cell{nullptr, nullptr, nullptr};
    bool ok = false;
};

void Paint(benchmark::State& state, int count) {
    BROWSER browser(count);
    if (!browser.ok || !browser.surface) {
        state.SkipWithError("no drawing context");
        return;
    }
    for (auto _ : state)
        browser.Control().Draw(&browser.gpu, browser.Control().GetViewRect());
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair(
        "Thumbnails: a screen of 10,000 items painted, against 100 items", 1.2,
        [](benchmark::State& state) { Paint(state, 10000); },
        [](benchmark::State& state) { Paint(state, 100); });
    return true;
}();

} // namespace
