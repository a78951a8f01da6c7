#include <benchmark/benchmark.h>

#include <vector>

#include "RatioReporter.h"
#include "core/system/SAPPSTATE.h"

// Core code reads the application state, so it is set up as the framework does.
// The defaults (three short repetitions, medians only) keep a run under half a
// minute on a busy machine; flags on the command line override them.
int main(int argc, char** argv) {
    std::vector<char*> arguments = {argv[0], const_cast<char*>("--benchmark_repetitions=3"),
                                    const_cast<char*>("--benchmark_min_time=0.2"),
                                    const_cast<char*>("--benchmark_report_aggregates_only=true")};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    AppState = new SAPPSTATE;
    AppState->arguments.assign(argv, argv + argc);
    InitAppState();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    ShutdownAppState();
    delete AppState;
    return 0;
}
