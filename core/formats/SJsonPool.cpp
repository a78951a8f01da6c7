#include "core/formats/SJsonPool.h"

#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t Step = 16;
constexpr std::size_t MaxSize = 256;
constexpr std::size_t Classes = MaxSize / Step;
constexpr std::size_t SlabSize = 64 * 1024;
constexpr int BatchSize = 256;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;
#else
constexpr bool Pooled = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

// A linked run of free blocks.
struct Run {
    FreeBlock* head = nullptr;
    int count = 0;
};

// Batches of free blocks given up by threads, and every slab ever made.
struct Depot {
    std::mutex lock;
    std::vector<Run> batches[Classes];
    std::vector<void*> slabs;
};

// Never destroyed: blocks stay in use until the process ends.
Depot& GetDepot() {
    static Depot* depot = new Depot;
    return *depot;
}

// This thread's free lists; at thread exit they go to the depot.
struct ThreadLists {
    Run lists[Classes];

    ~ThreadLists() {
        Depot& depot = GetDepot();
        std::lock_guard<std::mutex> guard(depot.lock);
        for (Run& list : lists) {
            if (list.count > 0) depot.batches[&list - lists].push_back(list);
            list = Run();
        }
    }
};

thread_local ThreadLists t_threadLists;

// Fills an empty list from the depot, or else from a new slab.
void Refill(std::size_t sizeClass, Run& list) {
    Depot& depot = GetDepot();
    std::lock_guard<std::mutex> guard(depot.lock);
    std::vector<Run>& batches = depot.batches[sizeClass];
    if (!batches.empty()) {
        list = batches.back();
        batches.pop_back();
        return;
    }
    std::size_t size = (sizeClass + 1) * Step;
    char* slab = static_cast<char*>(::operator new(SlabSize, std::align_val_t(Step)));
    depot.slabs.push_back(slab);
    // Linked from the end, so that blocks are handed out in address order.
    for (std::size_t n = SlabSize / size; n > 0; n--) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + (n - 1) * size);
        block->next = list.head;
        list.head = block;
        list.count++;
    }
}

// Gives the depot one batch of a list that has grown long.
void GiveBack(std::size_t sizeClass, Run& list) {
    Run batch{list.head, BatchSize};
    FreeBlock* last = list.head;
    for (int i = 1; i < BatchSize; i++)
        last = last->next;
    list.head = last->next;
    list.count -= BatchSize;
    last->next = nullptr;
    Depot& depot = GetDepot();
    std::lock_guard<std::mutex> guard(depot.lock);
    depot.batches[sizeClass].push_back(batch);
}

} // namespace

void* SJsonPool::Allocate(std::size_t size) {
    if (size == 0 || size > MaxSize) return ::operator new(size);
    std::size_t sizeClass = (size - 1) / Step;
    Run& list = t_threadLists.lists[sizeClass];
    if (!list.head) Refill(sizeClass, list);
    FreeBlock* block = list.head;
    list.head = block->next;
    list.count--;
    return block;
}

void SJsonPool::Free(void* block, std::size_t size) {
    if (!block) return;
    if (size == 0 || size > MaxSize) {
        ::operator delete(block);
        return;
    }
    std::size_t sizeClass = (size - 1) / Step;
    Run& list = t_threadLists.lists[sizeClass];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = list.head;
    list.head = freed;
    if (++list.count >= 2 * BatchSize) GiveBack(sizeClass, list);
}

void* SJsonPool::Take(std::size_t size) {
    return Pooled ? Allocate(size) : ::operator new(size);
}

void SJsonPool::Give(void* block, std::size_t size) {
    if (Pooled)
        Free(block, size);
    else
        ::operator delete(block);
}

std::size_t SJsonPool::GetReservedBytes() {
    Depot& depot = GetDepot();
    std::lock_guard<std::mutex> guard(depot.lock);
    return depot.slabs.size() * SlabSize;
}
