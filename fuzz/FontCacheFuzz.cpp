// Reads a cached font block of arbitrary bytes for its page sizes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "builder/data/FontBlock.h"
#include "core/io/SMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SMem block;
    block.Write(data, int(size));
    std::vector<uint32_t> sizes;
    if (ReadFontBlockPages(block, sizes) && int(sizes.size()) > block.GetSize()) __builtin_trap();
    return 0;
}
