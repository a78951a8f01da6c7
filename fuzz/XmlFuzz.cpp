// The XML reader (the tutorial feed) over any bytes.

#include <cstdint>

#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "core/formats/XML_DOCUMENT.h"
#include "core/io/SMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    SMem mem;
    FillMem(mem, data, size);
    XML_DOCUMENT document;
    document.Parse(&mem);
    return 0;
}
