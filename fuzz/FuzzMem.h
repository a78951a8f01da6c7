#pragma once
#include <cstddef>
#include <cstdint>

#include "core/io/SMem.h"

// The input as a memory stream's whole data, positioned at its start.
inline void FillMem(SMem& mem, const uint8_t* data, size_t size) {
    if (size > 0) mem.WriteData(data, int(size));
    mem.Rewind();
}

// The little-endian u32 a written stream holds at the position.
inline uint32_t ReadU32(const SMem& stream, int position) {
    const uint8_t* bytes = stream.GetBuffer() + position;
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}
