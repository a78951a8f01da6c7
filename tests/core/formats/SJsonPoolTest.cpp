/*
 * Checks the JSON block pool for alignment, overlap, reuse and use from several threads. Blocks
 * come either from free lists or, while a CarveScope is alive, are carved one after another from
 * chunks. The helpers fill each block with a known byte, so a block handed out twice or overrun
 * shows up as a changed fill. The pool is shared by the whole process, so the reuse tests run one
 * round first and then compare the reserved bytes with that figure instead of a fixed number.
 */
#include "core/formats/SJsonPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {

// Free wants the size as well as the address, so the two are kept together until the block goes
// back.
struct Block {
    void* address;
    std::size_t size;
};

// Blocks of every pooled size and one above, each filled with its own byte.
std::vector<Block> AllocateMany(int count) {
    std::vector<Block> blocks;
    for (int i = 0; i < count; i++) {
        // Sizes run from 1 to 270 and start over, so each round of 270 blocks includes 14 that are
        // too large for the pool.
        std::size_t size = 1 + std::size_t(i) % 270; // pooled up to 256 bytes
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

// A separate run per way of allocating: from the free lists, and carved.
void ExpectAlignedAndApart(const std::vector<Block>& blocks) {
    // Ordered by start address, so comparing each range with the one before it is enough to find
    // an overlap.
    std::set<std::pair<uintptr_t, uintptr_t>> ranges;
    for (size_t i = 0; i < blocks.size(); i++) {
        auto start = reinterpret_cast<uintptr_t>(blocks[i].address);
        EXPECT_EQ(start % 16, 0u);
        ranges.insert({start, start + blocks[i].size});
        const auto* bytes = static_cast<const unsigned char*>(blocks[i].address);
        // Expects the blocks in the order AllocateMany made them, since the fill is derived from
        // the index: block 300 holds 44. Checking after all allocations lets a later write into an
        // earlier block show.
        for (size_t k = 0; k < blocks[i].size; k++)
            ASSERT_EQ(bytes[k], i & 0xFF) << "a later block overwrote this one";
    }
    uintptr_t end = 0;
    for (const auto& range : ranges) {
        EXPECT_GE(range.first, end);
        end = range.second;
    }
}

TEST(SJsonPool, BlocksAreAlignedAndDoNotOverlap) {
    for (bool carved : {false, true}) {
        SCOPED_TRACE(carved ? "carved" : "free lists");
        // Optional, so that one loop body serves both ways of allocating. Ending the scope before
        // the check also shows that carved blocks outlive it.
        std::optional<SJsonPool::CarveScope> scope;
        if (carved) scope.emplace();
        std::vector<Block> blocks = AllocateMany(5000);
        scope.reset();
        ExpectAlignedAndApart(blocks);
        FreeAll(blocks);
    }
}

TEST(SJsonPool, CarvedBlocksFollowEachOtherInMemory) {
    std::vector<Block> blocks;
    {
        SJsonPool::CarveScope scope;
        blocks = AllocateMany(5000);
    }
    int pooled = 0;
    int adjacent = 0;
    const Block* previous = nullptr;
    for (const Block& block : blocks) {
        if (block.size > 256) continue;
        if (previous) {
            // Blocks take up multiples of 16 bytes: a size of 16 stays 16 and 17 becomes 32.
            // Blocks over 256 bytes were skipped above, as they do not come from the chunks.
            std::size_t rounded = (previous->size + 15) / 16 * 16;
            pooled++;
            if (static_cast<char*>(previous->address) + rounded == block.address) adjacent++;
        }
        previous = &block;
    }
    // Only the step from one full chunk to the next leaves a gap.
    EXPECT_GE(adjacent, pooled - pooled / 50);
    FreeAll(blocks);
    SJsonPool::FlushFrees();
}

TEST(SJsonPool, EmptiedChunksServeTheNextParse) {
    // Freed here, or on a thread of its own as the teardown does; a chunk is
    // reused only once every block carved from it is back.
    for (bool elsewhere : {false, true}) {
        SCOPED_TRACE(elsewhere ? "freed on another thread" : "freed here");
        // One parse and teardown in small. The frees are flushed on the thread that made them, and
        // the join keeps the local vector alive until that thread is done.
        auto round = [elsewhere] {
            std::vector<Block> blocks;
            {
                SJsonPool::CarveScope scope;
                blocks = AllocateMany(20000);
            }
            if (elsewhere) {
                std::thread([&blocks] {
                    FreeAll(blocks);
                    SJsonPool::FlushFrees();
                }).join();
            } else {
                FreeAll(blocks);
                SJsonPool::FlushFrees();
            }
        };
        round();
        std::size_t reserved = SJsonPool::GetReservedBytes();
        for (int n = 0; n < 5; n++)
            round();
        // A round needs more than 2.5 million bytes of pooled blocks, so even one round that got
        // fresh chunks would go well past the 64 KiB allowed here.
        EXPECT_LE(SJsonPool::GetReservedBytes(), reserved + 64 * 1024);
    }
}

TEST(SJsonPool, ChunkWithABlockInUseIsNotReused) {
    std::vector<Block> blocks;
    {
        SJsonPool::CarveScope scope;
        blocks = AllocateMany(20000);
    }
    // Block 100 is 101 bytes long, so it comes from the pool. It is taken out of the list before
    // the rest is freed, which leaves its chunk with one block in use.
    Block kept = blocks[100];
    unsigned char fill = *static_cast<unsigned char*>(kept.address);
    blocks.erase(blocks.begin() + 100);
    FreeAll(blocks);
    SJsonPool::FlushFrees();
    for (int n = 0; n < 3; n++) {
        std::vector<Block> again;
        {
            SJsonPool::CarveScope scope;
            again = AllocateMany(20000);
        }
        for (const Block& block : again) {
            auto start = static_cast<char*>(block.address);
            auto keptStart = static_cast<char*>(kept.address);
            // Two ranges overlap when each starts before the other ends. Blocks that merely touch
            // pass.
            ASSERT_FALSE(start < keptStart + kept.size && keptStart < start + block.size)
                << "a block in use was handed out again";
        }
        FreeAll(again);
        SJsonPool::FlushFrees();
    }
    const auto* bytes = static_cast<const unsigned char*>(kept.address);
    for (std::size_t k = 0; k < kept.size; k++)
        ASSERT_EQ(bytes[k], fill);
    SJsonPool::Free(kept.address, kept.size);
    SJsonPool::FlushFrees();
}

TEST(SJsonPool, FreedBlocksServeTheNextAllocations) {
    FreeAll(AllocateMany(20000));
    std::size_t reserved = SJsonPool::GetReservedBytes();
    for (int round = 0; round < 5; round++)
        FreeAll(AllocateMany(20000));
    // Exact equality holds here because the same thread asks for the same sizes in the same order,
    // with no carving involved.
    EXPECT_EQ(SJsonPool::GetReservedBytes(), reserved);
}

TEST(SJsonPool, BlocksFreedOnOneThreadServeAnother) {
    // A worker makes the blocks, this thread frees them, the next worker reuses them.
    auto produce = [](std::vector<Block>* blocks) { *blocks = AllocateMany(40000); };
    std::vector<Block> blocks;
    // The worker has ended before its blocks are freed, so they must stay valid beyond the life of
    // the thread that allocated them.
    std::thread(produce, &blocks).join();
    FreeAll(blocks);
    std::size_t reserved = SJsonPool::GetReservedBytes();
    for (int round = 0; round < 4; round++) {
        std::thread(produce, &blocks).join();
        FreeAll(blocks);
    }
    // Sizes up to 256 in steps of 16 make 16 classes, hence 16 times 64 KiB.
    EXPECT_LE(SJsonPool::GetReservedBytes(), reserved + 64 * 1024 * 16)
        << "at most a slab per size class beyond the first round";
}

TEST(SJsonPool, ThreadsFreeEachOthersBlocksAtTheSameTime) {
    // Makers and freers run at once and trade blocks through a queue; a block
    // handed out twice shows as a changed fill.
    std::mutex lock;
    std::deque<Block> queue;
    constexpr int PerMaker = 20000;
    auto maker = [&](int seed) {
        // Odd makers carve, as a parse does; the others take from the free lists.
        std::optional<SJsonPool::CarveScope> scope;
        if (seed % 2) scope.emplace();
        for (int i = 0; i < PerMaker; i++) {
            std::size_t size = 8 + std::size_t(i * seed) % 120;
            void* address = SJsonPool::Allocate(size);
            memset(address, (i + seed) & 0xFF, size);
            // Taken after the fill, so allocating and writing run in parallel and just the queue
            // is guarded. The lock also makes the filled bytes visible to the thread that takes
            // the block.
            std::lock_guard<std::mutex> guard(lock);
            queue.push_back({address, size});
        }
    };
    std::atomic<int> damaged{0};
    auto freer = [&](int count) {
        while (count > 0) {
            Block block{nullptr, 0};
            {
                std::lock_guard<std::mutex> guard(lock);
                if (!queue.empty()) {
                    block = queue.front();
                    queue.pop_front();
                }
            }
            // A null address means the queue was empty. The count stays as it is then, so a freer
            // ends only after it has freed its full share.
            if (!block.address) {
                std::this_thread::yield();
                continue;
            }
            const auto* bytes = static_cast<const unsigned char*>(block.address);
            // The freer does not know which maker or index a block came from, so it compares the
            // bytes with the first one. Every size is at least 8, so there is always a first byte.
            for (std::size_t k = 1; k < block.size; k++)
                if (bytes[k] != bytes[0]) damaged++;
            SJsonPool::Free(block.address, block.size);
            count--;
        }
    };
    std::vector<std::thread> threads;
    // Three makers and three freers with equal counts, 60000 blocks each way. If the freers were
    // to expect more than the makers deliver, they would wait forever.
    for (int t = 1; t <= 3; t++) {
        threads.emplace_back(maker, t);
        threads.emplace_back(freer, PerMaker);
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(damaged, 0);
}

} // namespace
