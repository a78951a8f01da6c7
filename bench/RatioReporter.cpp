#include "RatioReporter.h"

#include <cstdio>

namespace {

const char* const BatchCounter = "batch";
const char* const WallClockCounter = "wall";

} // namespace

void SetBatch(benchmark::State& state, int operations) {
    state.counters[BatchCounter] = operations;
}

void SetWallClock(benchmark::State& state) {
    state.counters[WallClockCounter] = 1;
}

RatioReporter::Row& RatioReporter::FindRow(const std::string& path) {
    for (Row& row : m_rows)
        if (row.path == path) return row;
    m_rows.emplace_back().path = path;
    return m_rows.back();
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        bool median = run.run_type == Run::RT_Aggregate;
        if (run.error_occurred || (median && run.aggregate_name != "median")) continue;
        std::string name = run.benchmark_name();
        if (median) name.resize(name.size() - std::string("_median").size());
        size_t slash = name.rfind('/');
        if (slash == std::string::npos) continue;
        std::string sideName = name.substr(slash + 1);
        Row& row = FindRow(name.substr(0, slash));
        Side* side = sideName == "ours" ? &row.ours : sideName == "std" ? &row.standard : nullptr;
        if (!side || (side->median && !median)) continue;
        auto batch = run.counters.find(BatchCounter);
        double operations = batch == run.counters.end() ? 1 : double(batch->second);
        bool wallClock = run.counters.find(WallClockCounter) != run.counters.end();
        side->ns = (wallClock ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) * 1e9 /
                   benchmark::GetTimeUnitMultiplier(run.time_unit) / operations;
        side->median = median;
    }
}

void RatioReporter::PrintTable() const {
    std::printf("\n%-44s | %10s | %10s | %6s\n", "hot path (per operation)", "ours ns", "std ns",
                "ratio");
    std::printf("%s\n", std::string(80, '-').c_str());
    for (const Row& row : m_rows) {
        if (row.ours.ns < 0 || row.standard.ns <= 0) continue;
        std::printf("%-44s | %10.2f | %10.2f | %6.2f\n", row.path.c_str(), row.ours.ns,
                    row.standard.ns, row.ours.ns / row.standard.ns);
    }
}
