// The JSON text parser over any bytes held in memory, as documents are read.
// Whatever it accepts must write in every layout and read back the same, and
// must survive the binary form unchanged.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "JsonBinaryOf.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

namespace {

template <class T> void CheckRoundTrips(const T& tree) {
    const SString compact = tree.ToString(0);
    for (int indent : {-1, 0, 1, 3}) {
        SMem mem;
        FuzzCheck(tree.Write(&mem, indent, 0), "a parsed tree writes");
        mem.Rewind();
        T again;
        FuzzCheck(again.Read(&mem, -1), "written text parses");
        FuzzCheck(mem.IsEnd(), "the parse ends at the text's end");
        FuzzCheck(again.ToString(0).Equals(compact.GetText()), "written text reads back the same");
    }
    const SString binary = JsonBinaryOf(tree);
    SMem mem;
    mem.WriteData(binary.GetText(), binary.GetLength());
    mem.Rewind();
    T read;
    bool whole = read.ReadBinary(&mem);
    // A root object without members reads back empty but answers false.
    FuzzCheck(whole || tree.GetCount() == 0, "the binary form reads back");
    FuzzCheck(SameBytes(JsonBinaryOf(read), binary), "the binary form reads back the same");
}

template <class T> void ParseAs(const uint8_t* data, size_t size) {
    SMem mem;
    FillMem(mem, data, size);
    T tree;
    if (tree.Read(&mem, -1)) CheckRoundTrips(tree);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    ParseAs<SJsonObj>(data, size);
    ParseAs<SJsonArray>(data, size);
    return 0;
}
