#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include "BenchGame.h"
#include "BenchScratch.h"
#include "BenchScripts.h"
#include "BenchWorkers.h"
#include "RatioReporter.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/PBuildHost.h"
#include "builder/PBuilder.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"
#include "project/PSwitches.h"

// The build's compile workers over text assets: the game data of a generated
// project on every worker, against one worker's time divided by the worker count.
namespace {

constexpr int kRoles = 300;
constexpr int kBoxesPerRole = 40;
constexpr int kScriptLines = 20;
constexpr int kDialogs = 100;
constexpr int kTopSentences = 5;
constexpr int kChoices = 3;
constexpr int kEffects = 50;
// The serial ids of each kind begin at a thousand of their own, so none repeats.
constexpr int kDialogSids = 1000;
constexpr int kEffectSids = 2000;
// Builds of each side per measurement: an all-workers build takes only 40-60 ms.
constexpr int kBuildsPerMeasurement = 8;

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

// A sentence with its text; choices carry an animation and no children.
std::string MakeSentence(int id, bool choice, const std::string& children) {
    return R"({"id":)" + std::to_string(id) + (choice ? R"(,"choice":true,"anim":"talk")" : "") +
           R"(,"duration":)" + std::to_string(id % 9) + R"(,"text":{"en":"Line )" +
           std::to_string(id) + R"( of the talk, with a few words more"},"sentences":[)" +
           children + "]}";
}

// Top sentences, each leading to a few choices.
std::string MakeDialog(int dialog) {
    std::string sentences;
    int id = 1;
    for (int top = 0; top < kTopSentences; top++) {
        const int topId = id++;
        std::string choices;
        for (int choice = 0; choice < kChoices; choice++) {
            if (choice > 0) choices += ",";
            choices += MakeSentence(id++, /*choice=*/true, "");
        }
        if (top > 0) sentences += ",";
        sentences += MakeSentence(topId, /*choice=*/false, choices);
    }
    return R"({"uid":"D_)" + std::to_string(1000 + dialog) + R"(","sid":)" +
           std::to_string(kDialogSids + dialog) +
           R"(,"dialog":{"tags":["first","second"],"sentence":{"sentences":[)" + sentences + "]}}}";
}

// A chain of a blur, a glow and a colour curve.
std::string MakeEffect(int effect) {
    const std::string rising = R"([{"x":0,"y":0},{"x":0.5,"y":0.7},{"x":1.0,"y":1.0}])";
    const std::string falling = R"([{"x":0,"y":1.0},{"x":1.0,"y":0}])";
    return R"({"uid":"E_)" + std::to_string(1000 + effect) + R"(","sid":)" +
           std::to_string(kEffectSids + effect) +
           R"(,"effect":{"items":[{"enabled":true,"name":"BLUR","radius":)" +
           std::to_string(1 + effect % 4) +
           R"(,"output":{"menu":{"text":true}}},{"enabled":true,"name":"GLOW",)"
           R"("output":{"scene":{"hud":true}}},{"enabled":true,"name":"curve","curve":{"lum":)" +
           rising + R"(,"sat":)" + falling + R"(,"hue":)" + rising + "}}]}}";
}

// The elements of a document array, made by number.
std::string MakeList(int count, std::string (*make)(int)) {
    std::string list;
    for (int n = 0; n < count; n++) {
        if (n > 0) list += ",";
        list += make(n);
    }
    return list;
}

std::string MakeDocument() {
    return R"({"general":{"version":"15"},"project":{"game":{"name":"Bench","version":"1.0.0",)"
           R"("font":"Standard",)"
           R"("languages":{"english":"1"},"builds":[]}},"roles":[)" +
           MakeList(kRoles, MakeRole) + R"(],"dialogs":[)" + MakeList(kDialogs, MakeDialog) +
           R"(],"effects":[)" + MakeList(kEffects, MakeEffect) + "]}";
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
    RegisterWorkersRow<BUILD_BENCH>(
        "build workers, text assets: all workers vs one worker's time / workers", 1.43,
        kBuildsPerMeasurement);
    return true;
}();

} // namespace
