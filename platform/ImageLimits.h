#pragma once
#include <cstddef>
#include <cstdint>

// How large a picture the decoders take. Project pictures are scene
// backgrounds a few screens wide at most (four 4K screens side by side are
// 33 million pixels); 64 Mi pixels (8192 x 8192, 256 MiB of RGBA) leaves room
// above that while a damaged or hostile header cannot claim gigabytes.
namespace platform {

constexpr uint64_t kMaxImagePixels = uint64_t(64) << 20;

// What a decoder may allocate for itself besides the pixels it fills: the
// coefficients a progressive JPEG keeps for the whole image take up to 6 bytes
// a pixel (three full-size planes of 2 bytes), so images at the pixel limit
// still decode.
constexpr size_t kMaxDecoderMemory = size_t(6) * kMaxImagePixels;

// True for sides of at least one pixel whose area is within the limit.
constexpr bool FitsImageLimit(uint64_t width, uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxImagePixels &&
           width * height <= kMaxImagePixels;
}

} // namespace platform
