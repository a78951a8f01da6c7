#include "core/formats/SJsonPool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::size_t Step = SJsonPool::kStep;
constexpr std::size_t MaxSize = SJsonPool::kMaxSize;
constexpr std::size_t Classes = MaxSize / Step;
constexpr std::size_t SlabSize = 64 * 1024;
constexpr int BatchSize = 256;
// Slabs are made this many at a time: aligning each on its own would cost the
// general allocator most of a slab in padding.
constexpr std::size_t SlabsPerGroup = 16;
// Keeps a chunk alive while a thread still carves from it; far above any
// number of blocks a chunk can hold.
constexpr int64_t CarvingBias = int64_t(1) << 40;

enum class SlabKind : uint32_t { Classed, Carved };

// The start of every slab, found from any of its blocks by masking the
// address: a slab of one size class with a free list per class, or a chunk
// carved in address order whose blocks come back by count.
struct alignas(64) SlabHeader {
    SlabKind kind;
    std::atomic<int64_t> live{0};
};

constexpr std::size_t HeaderSize = sizeof(SlabHeader);

SlabHeader* GetHeader(void* block) {
    return reinterpret_cast<SlabHeader*>(reinterpret_cast<uintptr_t>(block) & ~(SlabSize - 1));
}

struct FreeBlock {
    FreeBlock* next;
};

// A linked run of free blocks.
struct Run {
    FreeBlock* head = nullptr;
    int count = 0;
};

// Batches of free blocks given up by threads, carved chunks whose blocks have
// all come back, and the slabs made so far.
struct Depot {
    std::mutex lock;
    std::vector<Run> batches[Classes];
    std::vector<SlabHeader*> emptyChunks;
    char* group = nullptr;
    std::size_t groupUsed = SlabsPerGroup;
    std::size_t slabCount = 0;
};

// Never destroyed: blocks stay in use until the process ends.
Depot& GetDepot() {
    static Depot* depot = new Depot;
    return *depot;
}

// Called with the depot locked.
SlabHeader* MakeSlab(Depot& depot, SlabKind kind) {
    if (depot.groupUsed == SlabsPerGroup) {
        depot.group =
            static_cast<char*>(::operator new(SlabSize* SlabsPerGroup, std::align_val_t(SlabSize)));
        depot.groupUsed = 0;
    }
    void* memory = depot.group + SlabSize * depot.groupUsed++;
    depot.slabCount++;
    auto* header = new (memory) SlabHeader;
    header->kind = kind;
    return header;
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

void DropCarvedBlocks(SlabHeader* chunk, int64_t count) {
    if (chunk->live.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    Depot& depot = GetDepot();
    std::lock_guard<std::mutex> guard(depot.lock);
    depot.emptyChunks.push_back(chunk);
}

// Carved blocks this thread has freed from one chunk, counted back at once
// when a block of another chunk comes: a tree is freed much in the order it
// was carved, so most frees only add one.
struct CarvedFrees {
    SlabHeader* chunk = nullptr;
    int64_t count = 0;

    void Add(SlabHeader* from) {
        if (from != chunk) {
            Flush();
            chunk = from;
        }
        count++;
    }

    void Flush() {
        if (chunk) DropCarvedBlocks(chunk, count);
        chunk = nullptr;
        count = 0;
    }
};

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
    char* slab = reinterpret_cast<char*>(MakeSlab(depot, SlabKind::Classed));
    // Linked from the end, so that blocks are handed out in address order.
    for (std::size_t n = (SlabSize - HeaderSize) / size; n > 0; n--) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + HeaderSize + (n - 1) * size);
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

// This thread's free lists, carving chunk and carved frees; at thread exit they
// go to the depot. They stay usable after that, empty, for what static objects
// free later. The carving cursor lies apart, in plain data the inline Take reads.
class SJsonPool::_Thread {
public:
    ClassLists lists[Classes];
    // The chunk this thread carves from while it parses: blocks of every size
    // side by side in the order the tree is built, as the tree is read again later.
    SlabHeader* chunk = nullptr;
    CarvedFrees carvedFrees;

    ~_Thread() {
        for (std::size_t sizeClass = 0; sizeClass < Classes; sizeClass++) {
            for (Run* run : {&lists[sizeClass].current, &lists[sizeClass].reserve})
                if (run->count > 0) GiveBatch(sizeClass, *run);
            lists[sizeClass] = ClassLists();
        }
        RetireChunk();
        carvedFrees.Flush();
    }

    // The chunk lives on until the blocks carved from it have all come back.
    void RetireChunk() {
        if (!chunk) return;
        CARVING& carving = t_carving;
        DropCarvedBlocks(chunk, CarvingBias - carving.carved);
        chunk = nullptr;
        carving.next = carving.end = nullptr;
    }

    [[gnu::noinline]] void RenewChunk() {
        RetireChunk();
        Depot& depot = GetDepot();
        {
            std::lock_guard<std::mutex> guard(depot.lock);
            if (!depot.emptyChunks.empty()) {
                chunk = depot.emptyChunks.back();
                depot.emptyChunks.pop_back();
            } else {
                chunk = MakeSlab(depot, SlabKind::Carved);
            }
        }
        chunk->live.store(CarvingBias, std::memory_order_relaxed);
        CARVING& carving = t_carving;
        carving.carved = 0;
        carving.next = reinterpret_cast<char*>(chunk) + HeaderSize;
        carving.end = reinterpret_cast<char*>(chunk) + SlabSize;
    }
};

thread_local SJsonPool::_Thread SJsonPool::t_thread;

SJsonPool::CarveScope::CarveScope() {
    t_carving.depth++;
}

SJsonPool::CarveScope::~CarveScope() {
    t_carving.depth--;
}

void* SJsonPool::Allocate(std::size_t size) {
    if (size == 0 || size > MaxSize) return ::operator new(size);
    std::size_t sizeClass = (size - 1) / Step;
    _Thread& thread = t_thread;
    if (CARVING& carving = t_carving; carving.depth > 0) {
        std::size_t rounded = (sizeClass + 1) * Step;
        if (std::size_t(carving.end - carving.next) < rounded) thread.RenewChunk();
        void* block = carving.next;
        carving.next += rounded;
        carving.carved++;
        return block;
    }
    ClassLists& lists = thread.lists[sizeClass];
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
    if (SlabHeader* slab = GetHeader(block); slab->kind == SlabKind::Carved) {
        t_thread.carvedFrees.Add(slab);
        return;
    }
    std::size_t sizeClass = (size - 1) / Step;
    ClassLists& lists = t_thread.lists[sizeClass];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = lists.current.head;
    lists.current.head = freed;
    if (++lists.current.count >= BatchSize) Retire(sizeClass, lists);
}

void SJsonPool::FlushFrees() {
    t_thread.carvedFrees.Flush();
}

void* SJsonPool::TakeOther(std::size_t size) {
    return kPooled ? Allocate(size) : ::operator new(size);
}

void SJsonPool::Give(void* block, std::size_t size) {
    if (kPooled)
        Free(block, size);
    else
        ::operator delete(block);
}

std::size_t SJsonPool::GetReservedBytes() {
    Depot& depot = GetDepot();
    std::lock_guard<std::mutex> guard(depot.lock);
    return depot.slabCount * SlabSize;
}
