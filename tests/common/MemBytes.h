#pragma once
#include <cstdint>
#include <vector>

#include "core/io/SMem.h"

using Bytes = std::vector<uint8_t>;

// The whole data of a memory stream, whatever its position.
inline Bytes ContentOf(const SMem& mem) {
    return Bytes(mem.GetBuffer(), mem.GetBuffer() + mem.GetSize());
}

// Makes the bytes the stream's whole data and rewinds it.
inline void Fill(SMem& mem, const Bytes& bytes) {
    mem.Alloc(int(bytes.size()));
    if (!bytes.empty()) mem.Write(bytes.data(), int(bytes.size()));
    mem.Rewind();
}
