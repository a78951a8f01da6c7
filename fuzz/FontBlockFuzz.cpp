// Writes the font block of a package made of arbitrary bytes: the description up
// to the first zero byte, then one page per further zero-separated part.
#include <cstddef>
#include <cstdint>

#include "builder/data/FontBlock.h"
#include "core/containers/SArray.h"
#include "core/io/SMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SArray<SMem*> package;
    size_t start = 0;
    for (size_t i = 0; i <= size; i++) {
        if (i < size && data[i] != 0) continue;
        SMem* part = new SMem();
        part->Write(data + start, int(i - start));
        package.Add(part);
        start = i + 1;
    }
    SMem out;
    SMem graphics;
    ReadFontDescription(out, &graphics, package, false);
    ReadFontDescription(out, nullptr, package, true);
    package.DeleteItems();
    return 0;
}
