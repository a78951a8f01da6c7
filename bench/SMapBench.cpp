/*
 * Times lookups in an ordered map beside std::map, once with string keys and once with ints. Each
 * benchmark fills its map before the timed loop, then asks for the keys in a scattered order that
 * is the same on both sides, and adds up the values found so that the lookups have a result.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchKeys.h"
#include "RatioReporter.h"
#include "core/text/SMapString.h"

namespace {

constexpr int KeyCount = 10000;

// Takes the keys by value, so the caller's vector keeps its order. The generator is made with the
// same seed on each call, so both sides look up in the same order.
std::vector<std::string> Shuffled(std::vector<std::string> keys) {
    std::shuffle(keys.begin(), keys.end(), std::mt19937(6));
    return keys;
}

void OursFind(benchmark::State& state) {
    const std::vector<std::string> keys = MakeKeys(KeyCount, 5);
    SMapString<int> map;
    for (int i = 0; i < KeyCount; i++)
        map.Add(SString(keys[i].c_str()), i);
    // Converted before the clock starts, so that Find isn't charged for making an SString from
    // each key.
    std::vector<SString> lookups;
    for (const std::string& key : Shuffled(keys))
        lookups.emplace_back(key.c_str());
    for (auto _ : state) {
        int sum = 0;
        for (const SString& key : lookups)
            if (const int* value = map.Find(key)) sum += *value;
        benchmark::DoNotOptimize(sum);
    }
    SetBatch(state, KeyCount);
}

void StdFind(benchmark::State& state) {
    const std::vector<std::string> keys = MakeKeys(KeyCount, 5);
    std::map<std::string, int> map;
    for (int i = 0; i < KeyCount; i++)
        map.emplace(keys[i], i);
    const std::vector<std::string> lookups = Shuffled(keys);
    for (auto _ : state) {
        int sum = 0;
        for (const std::string& key : lookups) {
            auto entry = map.find(key);
            if (entry != map.end()) sum += entry->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetBatch(state, KeyCount);
}

void OursFindInt(benchmark::State& state) {
    SMap<int, int> map;
    for (int i = 0; i < KeyCount; i++)
        map.Add(i * 7, i);
    for (auto _ : state) {
        int sum = 0;
        // 7919 and 10000 share no factor, so the index visits each of the 10000 entries once, out
        // of order: i = 1 gives 7919 and key 55433, i = 2 gives 5838 and key 40866. The largest
        // product, 9999 * 7919 = 79,182,081, fits an int.
        for (int i = 0; i < KeyCount; i++)
            if (const int* value = map.Find((i * 7919) % KeyCount * 7)) sum += *value;
        benchmark::DoNotOptimize(sum);
    }
    SetBatch(state, KeyCount);
}

void StdFindInt(benchmark::State& state) {
    std::map<int, int> map;
    for (int i = 0; i < KeyCount; i++)
        map.emplace(i * 7, i);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < KeyCount; i++) {
            auto entry = map.find((i * 7919) % KeyCount * 7);
            if (entry != map.end()) sum += entry->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetBatch(state, KeyCount);
}

const bool Registered = [] {
    RegisterPair("SMapString<int>::Find, 10000 keys, vs std::map", 1.3, OursFind, StdFind,
                 Cores::kOne);
    RegisterPair("SMap<int,int>::Find, 10000 keys, vs std::map", 1.3, OursFindInt, StdFindInt,
                 Cores::kOne);
    return true;
}();

} // namespace
