#pragma once
#include <cstdint>
#include <memory>

#include "graphics/Forward.h"

// Separable resampling of buffers of 4-byte pixels with unpadded rows. All four
// bytes of a pixel are filtered alike, so the channel order does not matter and
// colours are not weighted by alpha.

// The source pixels that make one output pixel: indexes left to right - 1, with
// one weight each.
struct RESAMPLE_WEIGHTS {
    const float* weights = nullptr; // right - left entries, held by the table
    int left = 0;
    int right = 0; // exclusive
};

// The weights of every output pixel of one pass.
// The weights of every output pixel of one pass. A table that could not be
// allocated has no pixels and a count of 0.
struct RESAMPLE_TABLE {
    std::unique_ptr<float[]> storage; // count x window
    std::unique_ptr<RESAMPLE_WEIGHTS[]> pixels;
    int window = 0;
    int count = 0;
};

// A new buffer of newWidth x newHeight pixels, or null for a null source, a new
// side below 1, the source's own size, a byte size past the 32-bit range or a
// failed allocation. Filter types as SImageFilter::Create.
std::unique_ptr<uint8_t[]> ResampleImage(const uint8_t* source, int width, int height, int newWidth,
                                         int newHeight, int filterType);

// Filters each of rowCount rows from sourceWidth to destinationWidth pixels;
// false when the work tables cannot be allocated.
bool ResampleRows(const SImageFilter& filter, const uint8_t* source, int sourceWidth,
                  uint8_t* destination, int destinationWidth, int rowCount);
// Filters the first destinationRowLength columns from sourceHeight to
// destinationHeight rows; false when the work tables cannot be allocated.
bool ResampleColumns(const SImageFilter& filter, const uint8_t* source, int sourceRowLength,
                     int sourceHeight, uint8_t* destination, int destinationRowLength,
                     int destinationHeight);

RESAMPLE_TABLE BuildWeightTable(const SImageFilter& filter, int destinationSize, int sourceSize);
