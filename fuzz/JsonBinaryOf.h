#pragma once
#include <cstring>

#include "FuzzCheck.h"
#include "core/formats/SJsonItem.h"
#include "core/io/SMem.h"

// The binary form of a tree that must write.
inline SString JsonBinaryOf(const SJsonItem& item) {
    SMem mem;
    FuzzCheck(item.WriteBinary(&mem), "the tree writes in the binary form");
    SString bytes;
    mem.GetContent(bytes);
    return bytes;
}

inline bool SameBytes(const SString& a, const SString& b) {
    return a.GetLength() == b.GetLength() &&
           std::memcmp(a.GetText(), b.GetText(), size_t(a.GetLength())) == 0;
}
