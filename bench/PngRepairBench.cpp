/*
 * Writes a project of 400 PNG frames to a scratch folder and times how long the asset pipeline
 * takes to repair them, once with its many workers and once with a single one. Both sides share
 * one project object, made on the first run, and differ only in the pipeline they call. Each pass
 * deletes that pipeline's cache file first, off the clock, so that no pass profits from the one
 * before it. The pair is registered during static initialisation with a target that depends on the
 * worker count.
 */
#include <filesystem>
#include <string>

#include "BenchScratch.h"
#include "BenchWorkers.h"
#include "RatioReporter.h"
#include "assets/PAssetHost.h"
#include "assets/PAssetPipeline.h"
#include "core/io/SMem.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "platform/Processors.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

// The PNG repair of a project by every worker against one worker, each pass
// from an empty cache.
namespace {

constexpr int kFrames = 400;
// Splits the frames into folders: frame 237 becomes A2/037.png.
constexpr int kFramesPerFolder = 100;
constexpr int kSide = 256;
constexpr int kMargin = 40;
// Also spelled out as the uid in the project text; the two must stay equal, since this one names
// the folder the frames go to.
constexpr const char* kObject = "O_REPAIR";

// A project of one object whose frames are figures in a transparent margin.
struct REPAIR_PROJECT : PIPELINE_PAIR {
    REPAIR_PROJECT() : PIPELINE_PAIR("repair-settings") {
        std::filesystem::path anim = scratch.folder / "ASSET" / "OBJECT" / kObject / "ANIM";
        for (int frame = 0; frame < kFrames; frame++)
            WriteFrame(anim / SString().Format("A%d", frame / kFramesPerFolder).GetText() /
                           SString().Format("%03d.png", frame % kFramesPerFolder).GetText(),
                       frame);
        scratch.Write("Repair.varnok",
                      R"({"general":{"version":"15"},"objects":[{"uid":"O_REPAIR","sid":1,)"
                      R"("object":{"packsize":2}}]})");
        project.LoadBuiltInLanguages();
        std::string file = platform::ToInternalPath((scratch.folder / "Repair.varnok").c_str());
        // Opened after the frames and the project file are on disk.
        ok = project.OpenProject(file.c_str(), false);
        std::filesystem::create_directories(scratch.folder / "TEMP");
    }
    static void WriteFrame(const std::filesystem::path& path, int seed) {
        std::filesystem::create_directories(path.parent_path());
        SImage image;
        image.Create(kSide, kSide, SImage::kKindAlpha);
        // The figure covers rows 40 to 215. Its left edge shifts with the row and the seed: for
        // row 40 and seed 5, 45 % 7 = 3, so it starts at column 43.
        for (int y = kMargin; y < kSide - kMargin; y++)
            for (int x = kMargin + (y + seed) % 7; x < kSide - kMargin; x++) {
                uint8_t* pixel =
                    image.pixels.get() + size_t(y) * size_t(image.stride) + size_t(x) * 4;
                // The seed enters the red channel as well, so neighbouring frames differ in
                // content.
                pixel[0] = uint8_t(x + seed);
                pixel[1] = uint8_t(y * 3);
                pixel[2] = uint8_t(x ^ y);
                pixel[3] = 255;
            }
        SMem png;
        image.SavePng(&png, nullptr, false);
        png.SaveFile(platform::ToInternalPath(path.c_str()).c_str());
    }

    SCRATCH scratch{"repair"};
    bool ok = false;
};

REPAIR_PROJECT& GetRepairProject() {
    static REPAIR_PROJECT repair;
    return repair;
}

void RepairPngs(benchmark::State& state, bool single) {
    REPAIR_PROJECT& repair = GetRepairProject();
    if (!repair.ok) {
        state.SkipWithError("the project could not be made");
        return;
    }
    PAssetPipeline& pipeline = single ? repair.singlePipeline : repair.pipeline;
    // Asked of the pipeline in use, so each side removes its own cache file.
    std::filesystem::path cache = platform::ToOsPath(pipeline.GetSolidifyCacheFile().GetText());
    // Stays empty; passed as it is, it stands for the whole project.
    SStringArray wholeProject;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(cache);
        state.ResumeTiming();
        pipeline.ConvertPngFiles(wholeProject);
    }
    // The work is spread over threads, and CPU time of the calling thread alone would miss what
    // the workers spend.
    SetWallClock(state);
    SetBatch(state, 1);
}

const bool Registered = [] {
    // The target shrinks as workers are added: if the share were 0.5, 8 workers would have to
    // bring the time down to 1 / (0.5 * 8) = 0.25 of the single worker's.
    int workers = GetWorkerCount(platform::GetProcessCoreCount());
    RegisterPair(
        "PNG repair, 1 \xE2\x86\x92 all workers", 1.0 / (kCoreShare * workers),
        [](benchmark::State& state) { RepairPngs(state, /*single=*/false); },
        [](benchmark::State& state) { RepairPngs(state, /*single=*/true); });
    return true;
}();

} // namespace
