#pragma once
#include <cstddef>
#include <cstdint>

// Storage for JSON items, texts and member lists, which a large project holds
// by the million. Each
// thread keeps a free list per 16-byte size class; a list that grows long hands
// a batch of blocks to a shared depot, and an empty one takes a batch back
// before it carves a new 64 KB slab, so that blocks freed on one thread serve
// the others. Slabs are kept for the life of the process: what one document
// frees serves the next without a trip through the general allocator. Larger
// sizes go to plain new and delete.
//
// A parse carves its blocks instead, every size side by side in one 64 KB
// chunk after another, in the order the tree is built: reading the tree later
// walks memory forward, as it was written. A carved chunk is reused whole once
// all its blocks are freed.
class SJsonPool {
public:
    // The size classes' step and the largest pooled size.
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kMaxSize = 256;

    // While one lives, this thread's allocations are carved.
    class CarveScope {
    public:
        CarveScope();
        ~CarveScope();
        CarveScope(const CarveScope&) = delete;
        CarveScope& operator=(const CarveScope&) = delete;
    };

    static void* Allocate(std::size_t size);
    // The size must be the one the block was allocated with.
    static void Free(void* block, std::size_t size);
    // A thread's frees of carved blocks are counted back in runs: this counts
    // back what it has freed so far, so that emptied chunks can be reused.
    static void FlushFrees();
    // What the slabs made so far hold, in use or free.
    static std::size_t GetReservedBytes();

    // The storage of the JSON classes: pooled, except in sanitizer builds, where
    // every block is an allocation of its own so that misuse is still caught.
    // A parse takes a block per item and text, so a carved block is cut here,
    // inline; the rest goes out of line.
    static void* Take(std::size_t size) {
        if constexpr (kPooled) {
            CARVING& carving = t_carving;
            std::size_t rounded = (size + kStep - 1) & ~(kStep - 1);
            if (carving.depth > 0 && size - 1 < kMaxSize &&
                std::size_t(carving.end - carving.next) >= rounded) {
                void* block = carving.next;
                carving.next += rounded;
                carving.carved++;
                return block;
            }
        }
        return TakeOther(size);
    }
    static void Give(void* block, std::size_t size);

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPooled = false;
#else
    static constexpr bool kPooled = true;
#endif
    // Where this thread carves: the free part of its chunk, the blocks cut from
    // the chunk so far, and how many carve scopes are open. Plain data, so
    // that reaching it costs no call.
    struct CARVING {
        char* next;
        char* end;
        std::int64_t carved;
        int depth;
    };
    static inline thread_local constinit CARVING t_carving{};

    // This thread's free lists, carving chunk and carved frees.
    class _Thread;
    static thread_local _Thread t_thread;

    // Take's other cases: a new chunk, a size class, a large block.
    static void* TakeOther(std::size_t size);
};
