// Whole-stream decompression over any bytes: never more than the limit comes
// out, and what does come out packs and unpacks to itself.

#include <cstdint>
#include <cstring>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "core/io/SMem.h"

namespace {

constexpr int kLimit = 1 << 20;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    SMem packed;
    FillMem(packed, data, size);
    SMem unpacked;
    int count = packed.Uncompress(&unpacked, kLimit);
    FuzzCheck(count == unpacked.GetSize() && count <= kLimit, "no more than the limit comes out");
    if (count == 0) return 0;
    SMem again;
    FuzzCheck(unpacked.Compress(&again) > 0, "what came out packs");
    SMem round;
    FuzzCheck(again.Uncompress(&round, kLimit) == count, "and unpacks to its size");
    FuzzCheck(memcmp(round.GetBuffer(), unpacked.GetBuffer(), size_t(count)) == 0,
              "and to its bytes");
    return 0;
}
