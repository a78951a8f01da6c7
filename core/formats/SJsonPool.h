#pragma once
#include <cstddef>

// Storage for JSON items, texts and member lists, which a large project holds
// by the million. Each
// thread keeps a free list per 16-byte size class; a list that grows long hands
// a batch of blocks to a shared depot, and an empty one takes a batch back
// before it carves a new 64 KB slab, so that blocks freed on one thread serve
// the others. Slabs are kept for the life of the process: what one document
// frees serves the next without a trip through the general allocator. Larger
// sizes go to plain new and delete.
class SJsonPool {
public:
    static void* Allocate(std::size_t size);
    // The size must be the one the block was allocated with.
    static void Free(void* block, std::size_t size);
    // What the slabs made so far hold, in use or free.
    static std::size_t GetReservedBytes();

    // The storage of the JSON classes: pooled, except in sanitizer builds, where
    // every block is an allocation of its own so that misuse is still caught.
    static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size);
};
