#pragma once
#include <malloc.h>

#include "platform/Heap.h"

// While it lives, freed memory stays in the heap, as the program's own pool
// keeps its slabs: otherwise whether a side's freed memory went back to the
// system, to be faulted in again on the next iteration, would depend on the rows
// run before and on the sizes freed, and a row would measure that rather than
// the code.
class HeapKeptWhole {
public:
    static constexpr int kKeepAll = 1 << 30;
    HeapKeptWhole() { mallopt(M_TRIM_THRESHOLD, kKeepAll); }
    ~HeapKeptWhole() { platform::KeepFreedHeapMemory(); }
    HeapKeptWhole(const HeapKeptWhole&) = delete;
    HeapKeptWhole& operator=(const HeapKeptWhole&) = delete;
};
