/*
 * Times PBuilder::BuildGameData on a project written to a scratch folder, once with the switches
 * read for all workers and once with those for a single one. BUILD_PROJECT writes the pictures and
 * the project document, opens the project and holds one builder for each side. The first benchmark
 * to run creates it through GetBuildProject, ahead of its timed loop. Both sides share the model,
 * the host and the output paths, so they must not run at once.
 */
#include <filesystem>
#include <string>

#include "BenchGame.h"
#include "BenchScratch.h"
#include "BenchWorkers.h"
#include "RatioReporter.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "core/io/SMem.h"
#include "core/text/SString.h"
#include "graphics/SImage.h"
#include "platform/FileSystem.h"
#include "platform/Processors.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

// The game data of a generated project built by every worker against one worker:
// scenes of a full-screen background and two layers, no placed objects.
namespace {

constexpr int kScenes = 40;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLayerMargin = 200;

void WritePicture(const std::filesystem::path& path, int seed, bool layer) {
    std::filesystem::create_directories(path.parent_path());
    SImage image;
    image.Create(kWidth, kHeight, SImage::kKindAlpha);
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            uint8_t* pixel = image.pixels.get() + size_t(y) * size_t(image.stride) + size_t(x) * 4;
            // The casts wrap at 256, so the ramps repeat across the picture: with seed 5, x = 1004
            // gives 251 + 5 = 256, stored as 0.
            pixel[0] = uint8_t(x / 4 + seed);
            pixel[1] = uint8_t(y / 3 + seed * 7);
            pixel[2] = uint8_t((x + y) / 5);
            // Both comparisons are strict, so a layer is opaque from column 201 to 1719 and
            // transparent on either side, while a background is opaque throughout.
            const bool inside = x > kLayerMargin && x < kWidth - kLayerMargin;
            pixel[3] = !layer || inside ? 255 : 0;
        }
    SMem png;
    image.SavePng(&png, nullptr, false);
    png.SaveFile(platform::ToInternalPath(path.c_str()).c_str());
}

// The project, and a builder for each worker count.
struct BUILD_PROJECT {
    BUILD_PROJECT() : settings("build-settings") {
        ReadWorkers(allSwitches, settings, /*single=*/false);
        ReadWorkers(singleSwitches, settings, /*single=*/true);
        std::string scenes;
        for (int i = 0; i < kScenes; i++) {
            // The uid names the scene's asset folder as well as its entry in the document, so both
            // must use the same string. Uids run from S_100 to S_139, sids from 1 to 40.
            const std::string uid = "S_" + std::to_string(100 + i);
            const std::filesystem::path layers = scratch.folder / "ASSET" / "SCENE" / uid / "LAYER";
            WritePicture(layers / "BACK.png", i, false);
            WritePicture(layers / "FA.png", i * 3, true);
            WritePicture(layers / "MA.png", i * 5, true);
            scenes += (i ? "," : "") + std::string(R"({"uid":")") + uid + R"(","sid":)" +
                      std::to_string(i + 1) + "}";
        }
        scratch.Write("Build.varnok", R"({"general":{"version":"15"},"project":{"game":)"
                                      R"({"name":"Bench","font":"Standard",)"
                                      R"("savegame":{"version":"1"}}},)"
                                      R"("scenes":[)" +
                                          scenes + "]}");
        WriteInterfacePictures(scratch.folder);
        project.LoadBuiltInLanguages();
        // The document has to be on disk by now. A failure is only kept in ok, which BuildData
        // checks before it uses a builder.
        ok = project.OpenProject(
            platform::ToInternalPath((scratch.folder / "Build.varnok").c_str()).c_str(), false);
        // BuildData takes these by index, so their order matters: 0 is game, 1 graphics, 2 sounds.
        for (const char* name : {"Game.dat", "Graphics.dat", "Sounds.dat"})
            outputs.push_back(platform::ToInternalPath((scratch.folder / name).c_str()));
    }

    SCRATCH settings;
    SCRATCH scratch{"build"};
    PProjectModel project;
    PBuildHost host;
    PSwitches allSwitches;
    PSwitches singleSwitches;
    // Members are initialised in the order of declaration, so the model, host and switches must
    // stay above the builders made from them.
    PBuilder all{project, host, allSwitches};
    PBuilder single{project, host, singleSwitches};
    std::vector<std::string> outputs;
    bool ok = false;
};

BUILD_PROJECT& GetBuildProject() {
    static BUILD_PROJECT build;
    return build;
}

void BuildData(benchmark::State& state, bool single) {
    BUILD_PROJECT& build = GetBuildProject();
    if (!build.ok) {
        state.SkipWithError("the project could not be made");
        return;
    }
    BUILD_PARAMS params;
    params.flags = BUILD_PARAMS::kRelease;
    params.gameDataFile = build.outputs[0].c_str();
    params.graphicsDataFile = build.outputs[1].c_str();
    params.soundsDataFile = build.outputs[2].c_str();
    PBuilder& builder = single ? build.single : build.all;
    for (auto _ : state)
        if (!builder.BuildGameData(params)) state.SkipWithError("the build failed");
    SetWallClock(state);
    SetBatch(state, 1);
}

const bool Registered = [] {
    int workers = GetWorkerCount(platform::GetProcessCoreCount());
    // The target shrinks as workers are added: with 8 of them 1 / (0.7 * 8) is about 0.18, which
    // asks for 70% of a perfect speed-up.
    RegisterPair(
        "full build, generated project", 1.0 / (0.7 * workers),
        [](benchmark::State& state) { BuildData(state, /*single=*/false); },
        [](benchmark::State& state) { BuildData(state, /*single=*/true); });
    return true;
}();

} // namespace
