/*
 * Times appending to an int array and sorting it, each beside std::vector doing the same work.
 * Nothing here calls the benchmarks directly: the initialiser of Registered hands them to
 * RegisterPair in pairs. Loops and SetBatch share one item count, which keeps both sides per item.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "RatioReporter.h"
#include "core/containers/SArray.h"

namespace {

constexpr int ItemCount = 10000;

// The fixed seed makes every call return the same items, so both sorts get equal input; values
// above INT_MAX turn negative in the cast.
std::vector<int> MakeRandomInts() {
    std::mt19937 random(3);
    std::vector<int> items(ItemCount);
    for (int& item : items)
        item = int(random());
    return items;
}

void OursAdd(benchmark::State& state) {
    for (auto _ : state) {
        // Made anew in each iteration, so growing from empty and freeing are timed too.
        SArray<int> array;
        for (int i = 0; i < ItemCount; i++)
            array.Add(i);
        benchmark::DoNotOptimize(array.GetItemPtr(0));
    }
    SetBatch(state, ItemCount);
}

void StdAdd(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<int> array;
        for (int i = 0; i < ItemCount; i++)
            array.push_back(i);
        benchmark::DoNotOptimize(array.data());
    }
    SetBatch(state, ItemCount);
}

// Each iteration copies the unsorted items back in, on both sides.
void OursSort(benchmark::State& state) {
    const std::vector<int> source = MakeRandomInts();
    SArray<int> array;
    // Sized once before the clock starts; the memcpy below needs room for ItemCount ints.
    array.SetSize(ItemCount, /*keep=*/false);
    for (auto _ : state) {
        std::memcpy(array.GetItemPtr(0), source.data(), sizeof(int) * ItemCount);
        array.SortAll();
        benchmark::ClobberMemory();
    }
    SetBatch(state, ItemCount);
}

void StdSort(benchmark::State& state) {
    const std::vector<int> source = MakeRandomInts();
    std::vector<int> array(ItemCount);
    for (auto _ : state) {
        std::memcpy(array.data(), source.data(), sizeof(int) * ItemCount);
        std::sort(array.begin(), array.end());
        benchmark::ClobberMemory();
    }
    SetBatch(state, ItemCount);
}

const bool Registered = [] {
    RegisterPair("SArray<int>::Add", 1.2, OursAdd, StdAdd, Cores::kOne);
    RegisterPair("SArray<int>::SortAll, per item of 10000", 1.5, OursSort, StdSort, Cores::kOne);
    return true;
}();

} // namespace
