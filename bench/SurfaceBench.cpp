#include <benchmark/benchmark.h>

#include <cairo.h>
#include <cstring>

#include "BenchImages.h"
#include "RatioReporter.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "graphics/SSurface.h"

// A 1820 x 1024 layer drawn fitted into a 960 x 540 context at half opacity,
// beside cairo painting the same premultiplied pixels with the same matrix,
// filter and alpha.
namespace {

constexpr int kWidth = 1820, kHeight = 1024;
constexpr int kTargetWidth = 960, kTargetHeight = 540;
constexpr int kOpacity = 128;

std::unique_ptr<SImage> Layer() {
    BenchPicture layer = MakeLayer(kWidth, kHeight);
    auto image = std::make_unique<SImage>();
    image->Create(kWidth, kHeight, SImage::kKindAlpha);
    std::memcpy(image->pixels.get(), layer.pixels.data(), layer.pixels.size());
    return image;
}

// The context and its surface outlive a run, as a window's do its repaints: the
// side's uncounted first run uploads the layer and resamples it at this size.
struct DRAWN_LAYER {
    SGpu gpu;
    SSurface* surface = nullptr;
};

// Left for the process's end to free: the framework it draws through ends in
// main, before static objects would.
DRAWN_LAYER* GetDrawnLayer() {
    static DRAWN_LAYER* layer = [] {
        auto* made = new DRAWN_LAYER;
        if (made->gpu.InitOffscreen(kTargetWidth, kTargetHeight))
            made->surface = made->gpu.CreateSurfaceOwning(Layer());
        return made;
    }();
    return layer;
}

void OursDrawSurface(benchmark::State& state) {
    DRAWN_LAYER* layer = GetDrawnLayer();
    if (!layer->surface || !layer->gpu.BeginDraw()) {
        state.SkipWithError("no drawing context");
        return;
    }
    REC2 destination{0, 0, kTargetWidth, kTargetHeight};
    for (auto _ : state)
        layer->gpu.DrawSurface(layer->surface, &destination, SGpu::kPlaceFill, nullptr, kOpacity,
                               false, 0, nullptr, nullptr, SGpu::kAnyTarget);
    layer->gpu.EndDraw();
    SetBatch(state, 1);
}

void CairoPaint(benchmark::State& state) {
    std::unique_ptr<uint8_t[]> pixels = Layer()->CreateBitmap();
    cairo_surface_t* source = cairo_image_surface_create_for_data(pixels.get(), CAIRO_FORMAT_ARGB32,
                                                                  kWidth, kHeight, kWidth * 4);
    cairo_surface_t* target =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTargetWidth, kTargetHeight);
    cairo_t* cairo = cairo_create(target);
    // The fitted box fills the target: 960 x 540.
    cairo_scale(cairo, double(float(kTargetWidth) / kWidth),
                double(float(kTargetHeight) / kHeight));
    cairo_set_source_surface(cairo, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_BEST);
    for (auto _ : state)
        cairo_paint_with_alpha(cairo, kOpacity / 255.0);
    cairo_destroy(cairo);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair("DrawSurface 1820x1024 fitted into 960x540 at 128, vs cairo", 1.1, OursDrawSurface,
                 CairoPaint);
    return true;
}();

} // namespace
