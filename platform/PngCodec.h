#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// PNG decoding and encoding in memory, for images of 4 bytes a pixel in the
// order red, green, blue, alpha (straight), rows from the top, unpadded.
namespace platform {

// The colour types of the PNG header.
enum PngColorType {
    kPngGrey = 0,
    kPngRgb = 2,
    kPngPalette = 3,
    kPngGreyAlpha = 4,
    kPngRgba = 6,
};

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0;
    int bitDepth = 0;
};

// False unless the data starts with the PNG signature and a sound header.
bool ReadPngHeader(std::span<const uint8_t> png, PngHeader& header);

// Decodes the whole image into size bytes, which must be width x height x 4 of
// its header. Channels of 16 bits keep their high byte, lower depths are
// scaled to 8 bits, a palette and the colour key of a transparency chunk
// become alpha (255 elsewhere). False for a damaged image (a bad checksum, a
// broken stream, missing data); the pixels are then undefined.
bool DecodePng(std::span<const uint8_t> png, uint8_t* pixels, size_t size);

// Decodes the image one row at a time, for a caller that need not hold it
// whole: each row's width x 4 bytes are written to row (rowSize bytes), then
// onRow is called with its y, top first. Only for 8-bit channels without
// palette, colour key or interlace, and sizes DecodePng inflates whole; false,
// before any row, for other images and damaged ones.
bool DecodePngRows(std::span<const uint8_t> png, uint8_t* row, size_t rowSize,
                   const std::function<void(uint32_t y)>& onRow);

// Encodes width x height pixels as 8-bit channels of a colour type other than
// the palette: grey takes the red byte, types without alpha leave it out. The
// same pixels always give the same bytes. False for a bad size or colour type.
bool EncodePng(const uint8_t* pixels, int width, int height, int colorType,
               std::vector<uint8_t>& png);

} // namespace platform
