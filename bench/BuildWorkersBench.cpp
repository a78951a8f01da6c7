#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "BenchGame.h"
#include "BenchScratch.h"
#include "BenchScripts.h"
#include "BenchWorkers.h"
#include "RatioReporter.h"
#include "build/BUILD_PARAMS.h"
#include "build/PBuildHost.h"
#include "build/PBuilder.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

// The build's compile workers over text assets: the game data of a generated
// project on every worker, against one worker's time divided by the worker count.
// FIXME: the 100 dialogs and 50 effects join the project once their kinds compile.
namespace {

constexpr int kRoles = 300;
constexpr int kBoxesPerRole = 40;
constexpr int kScriptLines = 20;

// A Start box leading a chain of script boxes, each with a script and a
// condition's parameters.
std::string MakeRole(int role) {
    std::string boxes = R"({"type":257,"id":1,"plugs":[{"id":2,"type":3,"trgs":[4]}]})";
    for (int box = 1; box < kBoxesPerRole; box++) {
        const int id = 3 * box;
        const std::string next =
            box + 1 < kBoxesPerRole ? std::to_string(3 * (box + 1) + 1) : std::string();
        const std::string script = BlockScript(kScriptLines, [&](int line) {
            return "set $v" + std::to_string(line) + " " + std::to_string(role * box + line);
        });
        std::string escaped;
        for (char c : script)
            escaped += c == '\r'   ? std::string("\\r")
                       : c == '\n' ? std::string("\\n")
                                   : std::string(1, c);
        boxes += R"(,{"type":1029,"id":)" + std::to_string(id) + R"(,"order":)" +
                 std::to_string(box % 7) +
                 R"(,"scene":"S_HOME","obj":"O_KEY","anim":"idle",)"
                 R"("script":")" +
                 escaped + R"(","plugs":[{"id":)" + std::to_string(id + 1) +
                 R"(,"type":2},{"id":)" + std::to_string(id + 2) + R"(,"type":3,"trgs":[)" + next +
                 "]}]}";
    }
    return R"({"uid":"R_)" + std::to_string(1000 + role) + R"(","sid":)" +
           std::to_string(role + 1) + R"(,"role":{"order":)" + std::to_string(role % 5) +
           R"(},"graph":{"board":{"boxes":[)" + boxes + "]}}}";
}

std::string MakeDocument() {
    std::string roles;
    for (int role = 0; role < kRoles; role++) {
        if (role > 0) roles += ",";
        roles += MakeRole(role);
    }
    return R"({"general":{"version":"15"},"project":{"game":{"name":"Bench","version":"1.0.0",)"
           R"("font":"Standard",)"
           R"("languages":{"english":"1"},"builds":[]}},"roles":[)" +
           roles + "]}";
}

struct BUILD_BENCH {
    BUILD_BENCH() {
        EnsureInterpreter();
        scratch.Write("Game/Game.varnok", MakeDocument());
        WriteInterfacePictures(scratch.folder / "Game");
        project.OpenProject(Internal("Game/Game.varnok").c_str(), /*addToRecent=*/false);
        workers = ReadWorkers(allSwitches, settings, /*single=*/false);
        ReadWorkers(singleSwitches, settings, /*single=*/true);
        params.flags = BUILD_PARAMS::kDebug;
        params.gameDataFile = Internal("Game.dat").c_str();
        params.graphicsDataFile = Internal("Graphics.dat").c_str();
        params.soundsDataFile = Internal("Sounds.dat").c_str();
    }
    std::string Internal(const char* relative) const {
        return platform::ToInternalPath((scratch.folder / relative).c_str());
    }
    // Milliseconds of one game data build.
    double Time(PBuilder& builder) { return TimeGameData(builder, params, host, "build workers"); }

    SCRATCH scratch{"build-workers"};
    SCRATCH settings{"build-workers-settings"};
    PProjectModel project;
    BENCH_LOG host;
    PSwitches allSwitches;
    PSwitches singleSwitches;
    PBuilder all{project, host, allSwitches};
    PBuilder single{project, host, singleSwitches};
    BUILD_PARAMS params;
    int workers = 1;
};

[[maybe_unused]] const bool registered = [] {
    RegisterMeasuredRow("build workers, text assets: all workers vs one worker's time / workers",
                        1.43, "ms", [] {
                            static BUILD_BENCH bench;
                            const double many = bench.Time(bench.all);
                            const double one = bench.Time(bench.single);
                            return std::make_pair(many, one / bench.workers);
                        });
    return true;
}();

} // namespace
