#pragma once
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// A hot path measured beside its reference ("std": the standard library or a
// reference library): two benchmarks named "<row>/ours" and "<row>/std",
// registered here or with the benchmark library's own macros. Each side
// records with SetBatch how many operations one iteration makes, so that both
// sides are compared per operation. The sides of a pair run one right after the
// other, in turns that alternate which goes first, so that a busy machine slows
// both alike, after one uncounted run of each and each side's own warm-up in
// every turn; the table gives the median ratio over the turns and its spread.
using BenchFunction = std::function<void(benchmark::State&)>;

void SetBatch(benchmark::State& state, int operations);
// Compares the benchmark by elapsed time rather than by the calling thread's
// processor time, for work that runs on several threads.
void SetWallClock(benchmark::State& state);

// Where the two sides of a pair run. A host's cores can differ in speed by half
// for the same code, so a single-threaded side moved to another core between
// the two runs would skew the ratio: such pairs keep both sides of a turn on the
// core the turn starts on. Only for pairs that start no thread: a thread made
// meanwhile would keep that one core for good.
enum class Cores { kAny, kOne };

// A target of 0 means none: the row is shown for comparison only.
void RegisterPair(const char* name, double target, BenchFunction ours, BenchFunction reference,
                  Cores cores = Cores::kAny);
// The target of a row registered with the benchmark library's macros.
void SetTarget(const char* name, double target);

// A row measured outside the benchmark library: each turn answers the two
// quantities (ours, reference) in the unit given, smaller being better.
using MeasureFunction = std::function<std::pair<double, double>()>;
void RegisterMeasuredRow(const char* name, double target, const char* unit,
                         MeasureFunction measure);

// This program's path, for rows measured in processes of their own.
std::string GetProgramPath();
// Starts this program with the arguments and answers the numbers of the first
// line it prints that begins with the label and a space; empty when the program
// fails.
std::vector<double> ReadChildNumbers(const char* arguments, const char* label);

// A line printed under the table.
void AddNote(std::string note);

// Runs every row whose name contains only (all when empty) for the given
// number of turns, then prints the table. The pairs are those that the
// program lists when started with --benchmark_list_tests. Answers the number
// of rows over their target.
int RunPairs(int turns, const char* only);
