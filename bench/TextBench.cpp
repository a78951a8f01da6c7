/*
 * Measures and draws one label 1,000 times per iteration into a 320 x 24 picture, once through
 * SFont and SGpu and once through pango on cairo. The two benchmark names differ only in their
 * endings, /ours and /std, and SetTarget gets the name without an ending, so the three strings
 * have to change together.
 */
#include <benchmark/benchmark.h>

#include <pango/pangocairo.h>

#include "RatioReporter.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"

// A label measured and drawn with the framework's font and drawing context, beside
// pango showing one reused layout whose text is set each time.
namespace {

constexpr const char* kLabel = "Open the door of the lighthouse at dusk!";
constexpr int kLabels = 1000;
constexpr int kWidth = 320, kHeight = 24;
constexpr float kSize = 12;

void OursLabel(benchmark::State& state) {
    SFont font;
    SGpu gpu;
    if (!font.Create("Segoe UI", kSize, 0) || !gpu.InitOffscreen(kWidth, kHeight) ||
        !gpu.BeginDraw()) {
        state.SkipWithError("no drawing context");
        return;
    }
    // The context keeps only the font's address; font is declared before gpu and therefore
    // outlives it.
    gpu.font = &font;
    for (auto _ : state)
        for (int i = 0; i < kLabels; i++) {
            VEC2 size = font.MeasureText(kLabel, -1);
            benchmark::DoNotOptimize(size);
            gpu.DrawText(kLabel, {0, 0, kWidth, kHeight}, 0x000000, 0, -1);
        }
    gpu.EndDraw();
    SetBatch(state, kLabels);
}

void PangoLabel(benchmark::State& state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
    // Absolute sizes are given in pango units, 1024 to a device unit: 12 * 1024 = 12288.
    pango_font_description_set_absolute_size(description, kSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, description);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    for (auto _ : state)
        for (int i = 0; i < kLabels; i++) {
            // Setting the text discards the lines already laid out, so each turn pays for a new
            // layout even though the string is the same.
            pango_layout_set_text(layout, kLabel, -1);
            cairo_move_to(cairo, 0, 0);
            pango_cairo_show_layout(cairo, layout);
        }
    pango_font_description_free(description);
    g_object_unref(layout);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    SetBatch(state, kLabels);
}

} // namespace

BENCHMARK(OursLabel)->Name("Label of 40 characters measured and drawn/ours");
BENCHMARK(PangoLabel)->Name("Label of 40 characters measured and drawn/std");

namespace {

const bool TargetsSet = [] {
    SetTarget("Label of 40 characters measured and drawn", 1.3);
    return true;
}();

} // namespace
