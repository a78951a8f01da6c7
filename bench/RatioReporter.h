#pragma once
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Each benchmark is named "<hot path>/ours" or "<hot path>/std" and records with
// SetBatch how many operations one iteration makes, so that both sides of a hot
// path are compared per operation.
void SetBatch(benchmark::State& state, int operations);
// Compares the benchmark by elapsed time rather than by the calling thread's
// processor time, for work that runs on several threads.
void SetWallClock(benchmark::State& state);

// The console output, plus one table at the end: hot path | ours ns | std ns | ratio.
// With repetitions the table shows the medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void PrintTable() const;

private:
    struct Side {
        double ns = -1;
        bool median = false;
    };
    struct Row {
        std::string path;
        Side ours, standard;
    };

    Row& FindRow(const std::string& path);

    std::vector<Row> m_rows;
};
