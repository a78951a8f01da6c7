#include <cstddef>
#include <cstdint>

#include "graphics/SImage.h"

// JPEG files: baseline, progressive and grey, whole or damaged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    SImage image;
    if (image.LoadFromMemory(data, int(size)) &&
        (image.kind != SImage::kKindOpaque || image.byteSize != image.width * image.height * 4))
        __builtin_trap();
    return 0;
}
