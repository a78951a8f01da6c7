/*
 * Measures what one step of an object page's preview costs beside the decoding of its frame.
 * PREVIEW_BENCH writes a small project with noise frames into a scratch folder, opens it and
 * brings a page to the point where its animation plays. Step and LoadFrame share that one bench
 * through GetBench: the first steps and paints the preview, the second only loads frames. A setup
 * that returns early leaves ok false, and both then report an error instead of times.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "BenchScratch.h"
#include "BenchShell.h"
#include "RatioReporter.h"
#include "assets/FrameFiles.h"
#include "core/base/REC2.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "editors/object/PPageObject.h"
#include "editors/object/PPageObjectPreview.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "gui/list/SGuiList.h"
#include "platform/FileSystem.h"

// One timer step of the object page's preview over 512 x 512 frames: the next
// frame decoded, shown with the property grid refilled, and the preview painted
// off screen (preview mode off), against decoding that frame alone.
namespace {

constexpr int kSide = 512;
constexpr int kFrames = 2;
// Must equal the uid in kProject, since the asset is looked up by this name.
constexpr const char* kObject = "O_BENCH";
constexpr const char* kProject =
    R"({"general": {"version": "15"}, "objects": [{"uid": "O_BENCH", "sid": 1}]})";

void WriteNoiseFrame(const std::filesystem::path& file, uint32_t seed) {
    SImage frame;
    frame.Create(kSide, kSide, SImage::kKindAlpha);
    std::mt19937 random(seed);
    // Every fourth byte is alpha and stays at 255, so the whole frame is opaque, which fits the
    // full 512 x 512 trim given for it in the animation data. The other bytes take the top eight
    // bits of a random number.
    for (int i = 0; i < frame.byteSize; i++)
        frame.pixels[size_t(i)] = i % 4 == 3 ? uint8_t(255) : uint8_t(random() >> 24);
    SMem png;
    frame.SavePng(&png, nullptr, /*grey=*/false);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.GetBuffer()), png.GetSize());
}

struct PREVIEW_BENCH {
    PREVIEW_BENCH() {
        if (!app.window.Create(0, nullptr, 0, /*offscreenWindow=*/true)) return;
        app.window.SetClientSize(kSide, kSide);
        PProjectModel& project = app.project;
        std::filesystem::create_directories(scratch.folder / "Bench");
        std::ofstream(scratch.folder / "Bench" / "Bench.varnok") << kProject;
        const std::string path =
            platform::ToInternalPath((scratch.folder / "Bench" / "Bench.varnok").c_str());
        if (!project.OpenProject(path.c_str(), false)) return;
        const auto folder =
            scratch.folder / "Bench" / "ASSET" / "OBJECT" / kObject / "ANIM" / "RUN";
        std::filesystem::create_directories(folder);
        // The files become RIGHT_000.png and RIGHT_001.png, with seeds 1 and 2 so that the
        // pictures differ. The fixed zeros in the name suit single digits only, and the JSON below
        // lists its frames by hand, so kFrames cannot change alone.
        for (int n = 0; n < kFrames; n++)
            WriteNoiseFrame(folder / ("RIGHT_00" + std::to_string(n) + ".png"), uint32_t(n + 1));
        asset = project.FindAsset(kObject);
        SJsonArray* anims = asset->GetArray("anims");
        if (!anims->Parse(R"([{"name": "RUN", "fps": 10, "loopCount": -1, "dirs": [
            {"name": "RIGHT", "count": 2, "frames": [
                {"xtrim": 0, "ytrim": 0, "wtrim": 512, "htrim": 512},
                {"xtrim": 0, "ytrim": 0, "wtrim": 512, "htrim": 512}]}]}])",
                          nullptr))
            return;
        // LoadFrame passes this entry to the loader, so it has to be the direction that the page
        // plays, or the two timings would not concern the same frames.
        entry = anims->GetObjAt(0)->GetArray("dirs")->GetObjAt(0);
        page.instance = 0;
        page.Init();
        page.openName = kObject;
        if (!page.Load(asset)) return;
        // Without a window the lists tell the page nothing: what a click on the
        // row would do.
        page.listDef->SelectItem(SGuiList::kNone, false, false, false);
        page.SelectAnimRow("RUN");
        page.OnAnimationSelected("RUN");
        page.SetDirection(1);
        ok = page.LoadFrames("RUN", 1) && page.preview;
        if (ok) page.PlayAnimation();
    }
    ~PREVIEW_BENCH() {
        if (ok) page.Close();
    }

    SCRATCH scratch{"object-preview"};
    BENCH_APP app;
    PPageObject page;
    SJsonObj* asset = nullptr;
    SJsonObj* entry = nullptr;
    bool ok = false;
};

// The bench is built on the first call and kept for both benchmarks, while Use is called on every
// request and not just after the build.
PREVIEW_BENCH& GetBench() {
    static PREVIEW_BENCH* bench = new PREVIEW_BENCH;
    bench->app.Use();
    return *bench;
}

void Step(benchmark::State& state) {
    PREVIEW_BENCH& bench = GetBench();
    if (!bench.ok) {
        state.SkipWithError("no object page");
        return;
    }
    SGpu& gpu = bench.app.window.gpu;
    const REC2 view{0, 0, kSide, kSide};
    for (auto _ : state) {
        bench.page.preview->StepAnimation();
        if (gpu.BeginDraw()) {
            bench.page.preview->Draw(&gpu, view);
            gpu.EndDraw();
        }
    }
    SetBatch(state, 1);
}

void LoadFrame(benchmark::State& state) {
    PREVIEW_BENCH& bench = GetBench();
    if (!bench.ok) {
        state.SkipWithError("no object page");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        SImage image;
        REC2 trim{};
        // Advancing before the load gives 1, 0, 1, 0, so no turn loads the same frame as the turn
        // before.
        frame = (frame + 1) % kFrames;
        benchmark::DoNotOptimize(LoadObjectFrame(bench.app.project, bench.asset, bench.entry, frame,
                                                 image, "", false, &trim));
    }
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair("object preview step, 512x512 frame", 1.5, Step, LoadFrame);
    return true;
}();

} // namespace
