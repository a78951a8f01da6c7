#include <random>
#include <string>
#include <utility>

#include "BenchFrames.h"
#include "BenchGame.h"
#include "BenchScratch.h"
#include "BenchWorkers.h"
#include "RatioReporter.h"
#include "build/BUILD_PARAMS.h"
#include "build/PBuildHost.h"
#include "build/PBuilder.h"
#include "platform/FileSystem.h"

// The build's compile workers over objects: the game data of a generated project of
// objects whose frames were packed beforehand, on every worker, against one worker's
// time divided by the worker count.
namespace {

constexpr int kObjects = 24;

struct OBJECT_BUILD : PIPELINE_PAIR {
    OBJECT_BUILD() : PIPELINE_PAIR("object-build-settings") {
        workers = ReadWorkers(allSwitches, settings, /*single=*/false);
        std::mt19937 random(24);
        std::string objects;
        for (int i = 0; i < kObjects; i++) {
            const std::string uid = "O_" + std::to_string(100 + i);
            WriteBenchObject(scratch.folder / "ASSET" / "OBJECT" / uid, random);
            objects += (i ? "," : "") + std::string(R"({"uid":")") + uid + R"(","sid":)" +
                       std::to_string(i + 1) + R"(,"object":{}})";
        }
        scratch.Write("Bench.varnok",
                      R"({"general":{"version":"15"},"project":{"game":{"name":"Bench",)"
                      R"("font":"Standard","savegame":{"version":"1"}}},"objects":[)" +
                          objects + "]}");
        WriteInterfacePictures(scratch.folder);
        project.LoadBuiltInLanguages();
        ok = project.OpenProject(Internal("Bench.varnok").c_str(), false);
        for (int i = 0; ok && i < kObjects; i++) {
            SJsonObj* object = project.FindAsset(("O_" + std::to_string(100 + i)).c_str());
            ok = pipeline.UpdateObject(object, /*force=*/true, /*quiet=*/true) &&
                 pipeline.PackTextures(object, 100, /*quiet=*/true);
        }
        params.flags = BUILD_PARAMS::kRelease;
        params.gameDataFile = Internal("Game.dat").c_str();
        params.graphicsDataFile = Internal("Graphics.dat").c_str();
        params.soundsDataFile = Internal("Sounds.dat").c_str();
    }
    std::string Internal(const char* relative) const {
        return platform::ToInternalPath((scratch.folder / relative).c_str());
    }
    // Milliseconds of one game data build.
    double Time(PBuilder& builder) {
        if (!ok) {
            AddNote("build workers, objects: the project could not be made");
            return -1;
        }
        return TimeGameData(builder, params, log, "build workers, objects");
    }

    SCRATCH scratch{"object-build"};
    BENCH_LOG log;
    PBuilder all{project, log, allSwitches};
    PBuilder single{project, log, singleSwitches};
    BUILD_PARAMS params;
    int workers = 1;
    bool ok = false;
};

[[maybe_unused]] const bool registered = [] {
    RegisterMeasuredRow("build workers, objects: all workers vs one worker's time / workers", 1.43,
                        "ms", [] {
                            static OBJECT_BUILD bench;
                            const double many = bench.Time(bench.all);
                            const double one = bench.Time(bench.single);
                            return std::make_pair(many, one / bench.workers);
                        });
    return true;
}();

} // namespace
