#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// JPEG decoding and encoding in memory, for images of 4 bytes a pixel in the
// order red, green, blue, alpha, rows from the top, unpadded.
namespace platform {

// The pixel size from the frame header; false when the data is no JPEG the
// decoder can read.
bool ReadJpegSize(std::span<const uint8_t> jpeg, int& width, int& height);

// Decodes the whole image into size bytes, which must be width x height x 4;
// grey images become grey RGB, alpha is 255. False for a damaged image or a
// colour space without an RGB form (CMYK); the pixels are then undefined.
bool DecodeJpeg(std::span<const uint8_t> jpeg, uint8_t* pixels, size_t size);

// Encodes the R, G, B bytes of width x height pixels (alpha is not read) at a
// quality of 80 with the chroma halved both ways (4:2:0).
bool EncodeJpeg(const uint8_t* pixels, int width, int height, std::vector<uint8_t>& jpeg);

} // namespace platform
