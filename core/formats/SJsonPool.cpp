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

// A thread's free blocks of one class: the run that frees and allocations
// work on, and one whole batch in reserve. A run that fills up becomes the
// reserve, and the reserve it replaces goes to the depot: no run is ever walked.
struct ClassLists {
    Run current;
    Run reserve;
};

// Hands a run to the depot as one batch.
void GiveBatch(std::size_t sizeClass, const Run& run) {
    Depot& depot = GetDepot();
    std::lock_guard<std::mutex> guard(depot.lock);
    depot.batches[sizeClass].push_back(run);
}

// This thread's free lists; at thread exit they go to the depot. They stay
// usable after that, empty, for what static objects free later.
struct ThreadLists {
    ClassLists lists[Classes];

    ~ThreadLists() {
        for (std::size_t sizeClass = 0; sizeClass < Classes; sizeClass++) {
            for (Run* run : {&lists[sizeClass].current, &lists[sizeClass].reserve})
                if (run->count > 0) GiveBatch(sizeClass, *run);
            lists[sizeClass] = ClassLists();
        }
    }
};

thread_local ThreadLists t_threadLists;

// Fills an empty current run from the reserve, else from the depot, else from
// a new slab. Out of line, so that the common path stays short.
[[gnu::noinline]] void Refill(std::size_t sizeClass, ClassLists& lists) {
    Run& list = lists.current;
    if (lists.reserve.head) {
        list = lists.reserve;
        lists.reserve = Run();
        return;
    }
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

// A current run that has filled up becomes the reserve.
[[gnu::noinline]] void Retire(std::size_t sizeClass, ClassLists& lists) {
    if (lists.reserve.head) GiveBatch(sizeClass, lists.reserve);
    lists.reserve = lists.current;
    lists.current = Run();
}

} // namespace

void* SJsonPool::Allocate(std::size_t size) {
    if (size == 0 || size > MaxSize) return ::operator new(size);
    std::size_t sizeClass = (size - 1) / Step;
    ClassLists& lists = t_threadLists.lists[sizeClass];
    if (!lists.current.head) Refill(sizeClass, lists);
    Run& list = lists.current;
    FreeBlock* block = list.head;
    list.head = block->next;
    list.count--;
    // The next allocation reads the next block's link: fetched meanwhile.
    __builtin_prefetch(list.head, 1);
    return block;
}

void SJsonPool::Free(void* block, std::size_t size) {
    if (!block) return;
    if (size == 0 || size > MaxSize) {
        ::operator delete(block);
        return;
    }
    std::size_t sizeClass = (size - 1) / Step;
    ClassLists& lists = t_threadLists.lists[sizeClass];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.current.head;
    lists.current.head = freed;
    if (++lists.current.count >= BatchSize) Retire(sizeClass, lists);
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
