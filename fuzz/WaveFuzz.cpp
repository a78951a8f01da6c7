// The wave header reader over any bytes.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "core/io/SMem.h"
#include "core/media/SWave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    SMem mem;
    FillMem(mem, data, size);
    SWave wave;
    uint32_t dataSize = 0;
    if (wave.Load(&mem, &dataSize)) FuzzCheck(mem.Tell() <= int(size), "the data starts inside");
    return 0;
}
