#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "BenchFrames.h"
#include "BenchGame.h"
#include "BenchScratch.h"
#include "BenchWorkers.h"
#include "RatioReporter.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "core/formats/SJsonObj.h"
#include "platform/FileSystem.h"

// The build's compile workers over objects: the game data of a generated project of
// objects whose frames were packed beforehand, on every worker, against one worker's
// time divided by the worker count. The objects share one set of frames, so that
// the setup updates and packs once.
namespace {

constexpr int kObjects = 24;

std::string MakeUid(int object) {
    std::string uid = "O_";
    return uid.append(std::to_string(100 + object));
}

// Gives the others the first object's frames, pages and members, as its own
// update and packing would have made them from the same frames.
void CopyFirstObject(PProjectModel& project, const std::filesystem::path& objects) {
    const SJsonObj* first = project.FindAsset(MakeUid(0).c_str());
    for (int i = 1; i < kObjects; i++) {
        std::filesystem::copy(objects / MakeUid(0), objects / MakeUid(i),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::create_hard_links);
        SJsonObj* object = project.FindAsset(MakeUid(i).c_str());
        for (int member = 0; member < first->GetCount(); member++) {
            const char* key = first->GetKeyAt(member);
            if (std::strcmp(key, "uid") == 0 || std::strcmp(key, "sid") == 0) continue;
            if (object->Get(key))
                object->Replace(key, first->GetItemAt(member)->Clone());
            else
                first->CopyMemberTo(key, object);
        }
    }
}

struct OBJECT_BUILD : PIPELINE_PAIR {
    OBJECT_BUILD() : PIPELINE_PAIR("object-build-settings") {
        workers = ReadWorkers(allSwitches, settings, /*single=*/false);
        std::mt19937 random(24);
        const std::filesystem::path objectFolder = scratch.folder / "ASSET" / "OBJECT";
        WriteBenchObject(objectFolder / MakeUid(0), random);
        std::string objects;
        for (int i = 0; i < kObjects; i++)
            objects += (i ? "," : "") + std::string(R"({"uid":")") + MakeUid(i) + R"(","sid":)" +
                       std::to_string(i + 1) + R"(,"object":{}})";
        scratch.Write("Bench.varnok",
                      R"({"general":{"version":"15"},"project":{"game":{"name":"Bench",)"
                      R"("font":"Standard","savegame":{"version":"1"}}},"objects":[)" +
                          objects + "]}");
        WriteInterfacePictures(scratch.folder);
        project.LoadBuiltInLanguages();
        ok = project.OpenProject(Internal("Bench.varnok").c_str(), false);
        SJsonObj* object = ok ? project.FindAsset(MakeUid(0).c_str()) : nullptr;
        ok = object && pipeline.UpdateObject(object, /*force=*/true, /*quiet=*/true) &&
             pipeline.PackTextures(object, 100, /*quiet=*/true);
        if (ok) CopyFirstObject(project, objectFolder);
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
    RegisterWorkersRow<OBJECT_BUILD>(
        "build workers, objects: all workers vs one worker's time / workers", 1.43);
    return true;
}();

} // namespace
