// The binary JSON reader over any bytes, as an object and as an array. What it
// keeps must write back and read again into the same bytes.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "JsonBinaryOf.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

namespace {

template <class T> void ReadAs(const uint8_t* data, size_t size) {
    SMem mem;
    FillMem(mem, data, size);
    T tree;
    tree.ReadBinary(&mem);
    FuzzCheck(mem.Tell() <= int(size), "the reader stays within the bytes");
    const SString bytes = JsonBinaryOf(tree);
    SMem again;
    again.WriteData(bytes.GetText(), bytes.GetLength());
    again.Rewind();
    T copy;
    copy.ReadBinary(&again);
    FuzzCheck(again.IsEnd(), "what was written is read whole");
    FuzzCheck(SameBytes(JsonBinaryOf(copy), bytes), "what was written reads back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    ReadAs<SJsonObj>(data, size);
    ReadAs<SJsonArray>(data, size);
    return 0;
}
