// The PNG repair's digest cache over any bytes, read as the pass reads its
// file. Whatever it takes must write back and read back the same entries.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "assets/PSolidifyCache.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    SMem mem;
    FillMem(mem, data, size);
    SJsonObj document;
    if (!document.Read(&mem, -1)) document.Clear();
    PSolidifyCache cache;
    cache.Read(document);
    cache.Write(document);
    SMem written;
    FuzzCheck(document.Write(&written, 1, 0), "the cache document writes");
    written.Rewind();
    SJsonObj again;
    FuzzCheck(again.Read(&written, -1), "the written cache parses");
    PSolidifyCache reread;
    reread.Read(again);
    FuzzCheck(reread.GetEntries() == cache.GetEntries(), "the entries read back the same");
    return 0;
}
