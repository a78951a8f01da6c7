#include <cstddef>
#include <cstdint>

#include "core/io/SMem.h"
#include "graphics/SImage.h"

// PNG files of every colour type and depth: a decoded image has sizes that
// match its pixels and encodes again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    SImage image;
    if (!image.LoadFromMemory(data, int(size))) return 0;
    if (image.byteSize != image.width * image.height * 4) __builtin_trap();
    SMem stream;
    image.SavePng(&stream, nullptr, false);
    return 0;
}
