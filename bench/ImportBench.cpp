#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BenchScratch.h"
#include "HeapKeptWhole.h"
#include "RatioReporter.h"
#include "assets/ImportLayers.h"
#include "core/io/SMem.h"
#include "editors/object/PSheetImportObject.h"
#include "graphics/SImage.h"
#include "graphics/SVideo.h"
#include "platform/FileSystem.h"

// The import sheet's stack of ten 1920 x 1080 layers with its visible box, beside
// decoding the same ten PNG files alone; and the cinematic page's slider moved
// forward twenty times by ten frames on one open video, beside loading the frame
// of each position on its own.
namespace {

constexpr int kLayers = 10;
constexpr int kCanvasWidth = 1920, kCanvasHeight = 1080;
constexpr int kBoxSide = 240;
constexpr int kMoves = 20, kMoveFrames = 10;

// Ten layers of the canvas, each transparent but for a box of its own, as files.
struct LAYERS {
    LAYERS() : scratch("import") {
        for (int i = 0; i < kLayers; i++) {
            SImage image;
            if (!image.Create(kCanvasWidth, kCanvasHeight, SImage::kKindAlpha)) return;
            for (int y = 300 + 20 * i; y < 300 + 20 * i + kBoxSide; y++)
                for (int x = 600 + 30 * i; x < 600 + 30 * i + kBoxSide; x++) {
                    uint8_t* pixel = &image.pixels[size_t(y) * image.stride + size_t(x) * 4];
                    pixel[0] = uint8_t(x);
                    pixel[1] = uint8_t(y);
                    pixel[2] = uint8_t(i * 25);
                    pixel[3] = 255;
                }
            SMem png;
            const std::string os = (scratch.folder / ("L" + std::to_string(i) + ".png")).string();
            if (!image.SavePng(&png, nullptr, false) ||
                !png.SaveFile(platform::ToInternalPath(os.c_str()).c_str()))
                return;
            sheet.files.Add(platform::ToInternalPath(os.c_str()).c_str());
        }
        ok = true;
    }
    SCRATCH scratch;
    PSheetImportObject sheet;
    bool ok = false;
};

LAYERS& Layers() {
    static LAYERS layers;
    return layers;
}

// Both sides keep freed memory in the heap. Each holds a canvas and a layer's
// inflated rows at a time, together just under the program's trim threshold:
// whether they went back to the system after a run, to be faulted in again,
// would hang on a few kilobytes of other blocks, and the row would measure
// that rather than the code.
void Compose(benchmark::State& state) {
    LAYERS& layers = Layers();
    if (!layers.ok) return state.SkipWithError("the layers could not be written");
    HeapKeptWhole kept;
    for (auto _ : state) {
        SImage composite;
        benchmark::DoNotOptimize(layers.sheet.ComposeFrames(composite));
    }
    SetBatch(state, 1);
}

void DecodeAlone(benchmark::State& state) {
    LAYERS& layers = Layers();
    if (!layers.ok) return state.SkipWithError("the layers could not be written");
    HeapKeptWhole kept;
    for (auto _ : state)
        for (int i = 0; i < layers.sheet.files.GetCount(); i++) {
            SImage layer;
            LoadLayerFile(layers.sheet.files.GetAt(i).GetText(), layer);
            benchmark::DoNotOptimize(layer.pixels.get());
        }
    SetBatch(state, 1);
}

// A 20-second 640 x 360 clip made by ffmpeg as the tests make theirs.
struct CLIP {
    CLIP() : scratch("slider") {
        const std::string os = (scratch.folder / "clip.mp4").string();
        ok = std::system(("ffmpeg -nostdin -loglevel error -y -f lavfi -i "
                          "testsrc=s=640x360:r=25:d=20 -c:v mpeg4 -q:v 2 -pix_fmt yuv420p '" +
                          os + "'")
                             .c_str()) == 0;
        path = platform::ToInternalPath(os.c_str());
    }
    SCRATCH scratch;
    std::string path;
    bool ok = false;
};

CLIP& Clip() {
    static CLIP clip;
    return clip;
}

void SlideOpen(benchmark::State& state) {
    CLIP& clip = Clip();
    if (!clip.ok) return state.SkipWithError("ffmpeg could not make the clip");
    for (auto _ : state) {
        SVideo video;
        SImage frame;
        if (!video.Open(clip.path.c_str())) return state.SkipWithError("the clip does not open");
        for (int move = 1; move <= kMoves; move++)
            video.ReadFrame(&frame, move * kMoveFrames);
        benchmark::DoNotOptimize(frame.pixels.get());
    }
    SetBatch(state, 1);
}

void SlideLoading(benchmark::State& state) {
    CLIP& clip = Clip();
    if (!clip.ok) return state.SkipWithError("ffmpeg could not make the clip");
    for (auto _ : state) {
        SVideo video;
        SImage frame;
        for (int move = 1; move <= kMoves; move++)
            video.LoadFrame(clip.path.c_str(), move * kMoveFrames, &frame);
        benchmark::DoNotOptimize(frame.pixels.get());
    }
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair("import composite, 10 layers 1920x1080", 1.3, Compose, DecodeAlone, Cores::kOne);
    RegisterPair("cinematic slider forward", 0.25, SlideOpen, SlideLoading);
    return true;
}();

} // namespace
