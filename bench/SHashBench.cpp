/*
 * Times filling a hash table with string keys and finding them again, beside std::unordered_map.
 * Both sides make their keys with the same MakeKeys arguments before the timed loop. The insert
 * pair builds a fresh table in each iteration, while the find pair fills one table beforehand and
 * then only reads it, asking for the keys in the order they were added.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchKeys.h"
#include "RatioReporter.h"
#include "core/containers/SHashString.h"

namespace {

constexpr int KeyCount = 10000;

void OursInsert(benchmark::State& state) {
    const std::vector<std::string> keys = MakeKeys(KeyCount, 4);
    for (auto _ : state) {
        SHashString<int> table;
        for (int i = 0; i < KeyCount; i++)
            table.Add(keys[i], i);
        benchmark::DoNotOptimize(table.GetCount());
    }
    SetBatch(state, KeyCount);
}

void StdInsert(benchmark::State& state) {
    const std::vector<std::string> keys = MakeKeys(KeyCount, 4);
    for (auto _ : state) {
        std::unordered_map<std::string, int> table;
        // try_emplace leaves an existing entry as it is, so a key met twice would keep its first
        // index.
        for (int i = 0; i < KeyCount; i++)
            table.try_emplace(keys[i], i);
        benchmark::DoNotOptimize(table.size());
    }
    SetBatch(state, KeyCount);
}

void OursFind(benchmark::State& state) {
    const std::vector<std::string> keys = MakeKeys(KeyCount, 4);
    SHashString<int> table;
    for (int i = 0; i < KeyCount; i++)
        table.Add(keys[i], i);
    for (auto _ : state) {
        int sum = 0, value = 0;
        // The value counts only when Find reports a hit. The sum goes to DoNotOptimize, so the
        // compiler can't drop the lookups.
        for (const std::string& key : keys)
            sum += table.Find(key, value) ? value : 0;
        benchmark::DoNotOptimize(sum);
    }
    SetBatch(state, KeyCount);
}

void StdFind(benchmark::State& state) {
    const std::vector<std::string> keys = MakeKeys(KeyCount, 4);
    std::unordered_map<std::string, int> table;
    for (int i = 0; i < KeyCount; i++)
        table.try_emplace(keys[i], i);
    for (auto _ : state) {
        int sum = 0;
        for (const std::string& key : keys) {
            auto entry = table.find(key);
            sum += entry != table.end() ? entry->second : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetBatch(state, KeyCount);
}

const bool Registered = [] {
    RegisterPair("SHashString<int>::Add, 10000 keys", 1.3, OursInsert, StdInsert, Cores::kOne);
    RegisterPair("SHashString<int>::Find", 1.3, OursFind, StdFind, Cores::kOne);
    return true;
}();

} // namespace
