#pragma once
#include <string>

#include "core/io/SMem.h"

// The whole data of a memory stream as a string, whatever its position.
inline std::string BytesOf(const SMem& mem) {
    if (!mem.GetBuffer()) return {};
    return std::string(reinterpret_cast<const char*>(mem.GetBuffer()), size_t(mem.GetSize()));
}

// Makes the text the stream's whole data and rewinds it.
inline void FillText(SMem& mem, const std::string& text) {
    mem.Alloc(int(text.size()));
    if (!text.empty()) mem.Write(text.data(), int(text.size()));
    mem.Rewind();
}
