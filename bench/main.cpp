#include <benchmark/benchmark.h>

#include <vector>

#include "RatioReporter.h"
#include "gui/SFramework.h"

// Core code reads the framework's process-wide records, so the framework runs throughout.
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
    SFramework framework(argc, argv, 12.0f);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
