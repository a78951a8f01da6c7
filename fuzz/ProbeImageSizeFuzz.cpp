#include <cstddef>
#include <cstdint>

#include "core/io/SMem.h"
#include "graphics/SImage.h"

// The size probe of every image kind, which reads headers only (JPEG: whole).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    SMem stream;
    stream.Write(data, int(size));
    stream.Rewind();
    int width = 0, height = 0;
    bool probed = ProbeImageSize(&stream, &width, &height);
    // A memory stream keeps its position, also for a JPEG decoded in place.
    if (stream.Tell() != 0) __builtin_trap();
    if (probed && (width <= 0 || height <= 0)) __builtin_trap();
    return 0;
}
