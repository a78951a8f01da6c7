#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "HeapKeptWhole.h"
#include "RatioReporter.h"
#include "core/io/SMem.h"
#include "jobs/ReplaceEvery.h"

namespace {

// 8 MB of eight-byte records, each holding the old text once.
constexpr int kRecords = 1000000;
constexpr std::string_view kRecord = "key=val;";
constexpr std::string_view kOld = "key";
constexpr std::string_view kNew = "lock";

const std::string& Source() {
    static const std::string source = [] {
        std::string text;
        text.reserve(kRecord.size() * kRecords);
        for (int i = 0; i < kRecords; i++)
            text += kRecord;
        return text;
    }();
    return source;
}

// The edit of -replace on the file's bytes in memory; the fresh copy it starts
// from is made with the clock stopped.
void OursReplace(benchmark::State& state) {
    const std::string& source = Source();
    HeapKeptWhole kept;
    SMem text;
    for (auto _ : state) {
        state.PauseTiming();
        text.Alloc(int(source.size()));
        std::memcpy(text.GetBuffer(), source.data(), source.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReplaceEvery(text, kOld, kNew));
    }
    SetBatch(state, 1);
}

// The texts come from the command line: the reference gets them at run time too.
void StdReplace(benchmark::State& state) {
    const std::string& source = Source();
    HeapKeptWhole kept;
    std::string oldText(kOld), newText(kNew);
    benchmark::DoNotOptimize(oldText.data());
    benchmark::DoNotOptimize(newText.data());
    for (auto _ : state) {
        std::string result;
        result.reserve(source.size() + kRecords * (newText.size() - oldText.size()));
        size_t done = 0;
        for (size_t at = source.find(oldText); at != std::string::npos;
             at = source.find(oldText, done)) {
            result.append(source, done, at - done).append(newText);
            done = at + oldText.size();
        }
        result.append(source, done);
        benchmark::DoNotOptimize(result.data());
    }
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair("-replace, 1,000,000 occurrences in 8 MB", 1.5, OursReplace, StdReplace,
                 Cores::kOne);
    return true;
}();

} // namespace
