/*
 * Times GetCRC32Mem against zlib's crc32 over one shared block, so both sides read the same bytes
 * from the same memory.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <zlib.h>

#include "RatioReporter.h"
#include "core/formats/Checksum.h"
#include "core/io/SMem.h"

namespace {

// The reference side of CRC-32 is zlib's crc32.
constexpr int BlockSize = 64 * 1024;

// 64 KB of random bytes in a memory stream.
SMem& Block() {
    static SMem block;
    // Only the first call fills the block. The fixed seed gives the same bytes in each run.
    if (!block.IsOpen()) {
        block.Alloc(BlockSize);
        std::mt19937 random(7);
        for (int i = 0; i < BlockSize; i++)
            block.GetBuffer()[i] = uint8_t(random());
    }
    return block;
}

void OursCrc32(benchmark::State& state) {
    SMem& block = Block();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetCRC32Mem(&block, 0));
    state.SetBytesProcessed(state.iterations() * BlockSize);
    SetBatch(state, 1);
}

void ZlibCrc32(benchmark::State& state) {
    const SMem& block = Block();
    // The inner call, with a null buffer, returns zlib's starting value, and the outer one carries
    // on from it.
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(crc32(0, nullptr, 0), block.GetBuffer(), BlockSize));
    state.SetBytesProcessed(state.iterations() * BlockSize);
    SetBatch(state, 1);
}

const bool Registered = [] {
    RegisterPair("CRC-32 of 64 KB, vs zlib", 1.0, OursCrc32, ZlibCrc32, Cores::kOne);
    return true;
}();

} // namespace
