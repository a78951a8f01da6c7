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

// The weights of the output pixels of one pass. A table that could not be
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

// The output rows first to first + count - 1 of that resample, in a buffer of
// newWidth x count: the same bytes, made from the source rows they take alone,
// so that a few rows of a very tall result cost what those rows cost. Null as
// above, and for rows outside the result.
std::unique_ptr<uint8_t[]> ResampleImageRows(const uint8_t* source, int width, int height,
                                             int newWidth, int newHeight, int first, int count,
                                             int filterType);

// Filters each of rowCount rows from sourceWidth to destinationWidth pixels;
// false when the work tables cannot be allocated.
bool ResampleRows(const SImageFilter& filter, const uint8_t* source, int sourceWidth,
                  uint8_t* destination, int destinationWidth, int rowCount);
// Filters rows of rowLength pixels into the table's output rows, one after
// another; the source holds the rows from sourceTop on. False for a table that
// could not be allocated.
bool ResampleColumns(const RESAMPLE_TABLE& table, const uint8_t* source, int sourceTop,
                     uint8_t* destination, int rowLength);

// The weights of the output pixels first to first + count - 1 of a pass from
// sourceSize to destinationSize pixels.
RESAMPLE_TABLE BuildWeightTable(const SImageFilter& filter, int destinationSize, int sourceSize,
                                int first, int count);
