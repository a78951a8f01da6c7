#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BlockViewMemory.h"
#include "GrowthBench.h"
#include "JsonMemory.h"
#include "NewSceneBench.h"
#include "RatioReporter.h"
#include "SceneMemory.h"
#include "StartBench.h"
#include "gui/RegisterToolkit.h"
#include "gui/core/SFramework.h"
#include "platform/XdgFolders.h"

namespace {

constexpr int DefaultTurns = 5;

// The value of --name=value, or null.
const char* Option(const char* argument, const char* name) {
    size_t length = std::strlen(name);
    return std::strncmp(argument, name, length) == 0 && argument[length] == '='
               ? argument + length + 1
               : nullptr;
}

} // namespace

// Core code reads the framework's process-wide records, so the framework runs
// throughout. Options of our own: --turns=N (how often each pair runs, 5 by
// default), --only=TEXT (the rows whose name holds the text, or one of the texts "|" parts); the
// benchmark library's flags pass through. Each side runs briefly per turn (0.1 s by default) beyond
// the rows that time one whole operation, after a short uncounted warm-up of its own: the rows run
// since its last turn leave the heap, the caches and the pages handed back to the host to whichever
// side goes first, and when that side's first, cold operation alone outlasts the run's minimum
// time, it alone would be reported.
int main(int argc, char** argv) {
    // The rows open windows offscreen; without a desktop session SDL wants a runtime folder.
    platform::ProvideRuntimeFolder();
    // The reference of the start rows: a window painted before anything else runs.
    if (argc == 4 && std::strcmp(argv[1], BareWindowOption) == 0)
        return PaintBareWindow(std::atoi(argv[2]), std::atoi(argv[3]));
    SFramework framework(argc, argv, 12.0f);
    RegisterToolkit();
    if (argc == 4 && std::strcmp(argv[1], JsonMemoryOption) == 0)
        return MeasureJsonMemory(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], BlockMemoryOption) == 0)
        return MeasureBlockMemory(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], SceneMemoryOption) == 0)
        return MeasureSceneMemory(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], RegistryStoreOption) == 0) return PrintStoreTimes();
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], StartPageOption) == 0)
        return MeasureStart(argc == 3);
    if (argc == 2 && std::strcmp(argv[1], SceneRepaintOption) == 0) return MeasureSceneRepaint();
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], NewSceneOption) == 0)
        return MeasureNewScene(std::atoi(argv[2]), argc == 4 ? std::atoi(argv[3]) : 0);

    int turns = DefaultTurns;
    const char* only = "";
    bool listing = false;
    std::vector<char*> arguments = {argv[0], const_cast<char*>("--benchmark_min_time=0.1"),
                                    const_cast<char*>("--benchmark_min_warmup_time=0.02")};
    for (int i = 1; i < argc; i++) {
        if (const char* value = Option(argv[i], "--turns"))
            turns = std::max(1, std::atoi(value));
        else if (const char* text = Option(argv[i], "--only"))
            only = text;
        else
            arguments.push_back(argv[i]);
        listing = listing || std::strncmp(argv[i], "--benchmark_list_tests", 22) == 0;
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (listing) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        int over = RunPairs(turns, only);
        if (over > 0)
            std::printf("%d row(s) over their target\n", over);
        else
            std::printf("every row with a target is within it\n");
    }
    benchmark::Shutdown();
    return 0;
}
