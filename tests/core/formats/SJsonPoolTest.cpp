#include "core/formats/SJsonPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Block {
    void* address;
    std::size_t size;
};

// Blocks of every pooled size and one above, each filled with its own byte.
std::vector<Block> AllocateMany(int count) {
    std::vector<Block> blocks;
    for (int i = 0; i < count; i++) {
        std::size_t size = 1 + std::size_t(i) % 140;
        void* address = SJsonPool::Allocate(size);
        memset(address, i & 0xFF, size);
        blocks.push_back({address, size});
    }
    return blocks;
}

void FreeAll(const std::vector<Block>& blocks) {
    for (const Block& block : blocks)
        SJsonPool::Free(block.address, block.size);
}

TEST(SJsonPool, BlocksAreAlignedAndDoNotOverlap) {
    std::vector<Block> blocks = AllocateMany(5000);
    std::set<std::pair<uintptr_t, uintptr_t>> ranges;
    for (size_t i = 0; i < blocks.size(); i++) {
        auto start = reinterpret_cast<uintptr_t>(blocks[i].address);
        EXPECT_EQ(start % 16, 0u);
        ranges.insert({start, start + blocks[i].size});
        const auto* bytes = static_cast<const unsigned char*>(blocks[i].address);
        for (size_t k = 0; k < blocks[i].size; k++)
            ASSERT_EQ(bytes[k], i & 0xFF) << "a later block overwrote this one";
    }
    uintptr_t end = 0;
    for (const auto& range : ranges) {
        EXPECT_GE(range.first, end);
        end = range.second;
    }
    FreeAll(blocks);
}

TEST(SJsonPool, FreedBlocksServeTheNextAllocations) {
    FreeAll(AllocateMany(20000));
    std::size_t reserved = SJsonPool::GetReservedBytes();
    for (int round = 0; round < 5; round++)
        FreeAll(AllocateMany(20000));
    EXPECT_EQ(SJsonPool::GetReservedBytes(), reserved);
}

TEST(SJsonPool, BlocksFreedOnOneThreadServeAnother) {
    // A worker makes the blocks, this thread frees them, the next worker reuses them.
    auto produce = [](std::vector<Block>* blocks) { *blocks = AllocateMany(40000); };
    std::vector<Block> blocks;
    std::thread(produce, &blocks).join();
    FreeAll(blocks);
    std::size_t reserved = SJsonPool::GetReservedBytes();
    for (int round = 0; round < 4; round++) {
        std::thread(produce, &blocks).join();
        FreeAll(blocks);
    }
    EXPECT_LE(SJsonPool::GetReservedBytes(), reserved + 64 * 1024 * 16)
        << "at most a slab per size class beyond the first round";
}

} // namespace
