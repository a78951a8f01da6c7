#pragma once
#include <cstddef>
#include <cstdint>

#include "core/io/SMem.h"

// The input as a memory stream's whole data, positioned at its start.
inline void FillMem(SMem& mem, const uint8_t* data, size_t size) {
    if (size > 0) mem.WriteData(data, int(size));
    mem.Rewind();
}
