#include "platform/PngCodec.h"

#include <cstdlib>
#include <memory>
#include <spng.h>

namespace platform {
namespace {

// Level 5 without the average filter: for painted frames and layers it writes
// files no larger than level 6 with every filter, in about half the time.
constexpr int kCompressionLevel = 5;
constexpr int kFilters = SPNG_FILTER_CHOICE_NONE | SPNG_FILTER_CHOICE_SUB | SPNG_FILTER_CHOICE_UP |
                         SPNG_FILTER_CHOICE_PAETH;
// Chunks besides the image data (text and the like): the largest one and all
// of them together that the decoder keeps.
constexpr size_t kChunkLimit = 64 * 1024 * 1024;

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// A decoder over the data that refuses every bad checksum, as a strict reader does.
Context OpenDecoder(std::span<const uint8_t> png) {
    Context context(spng_ctx_new(0));
    if (!context || spng_set_png_buffer(context.get(), png.data(), png.size()) != 0 ||
        spng_set_crc_action(context.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR) != 0 ||
        spng_set_chunk_limits(context.get(), kChunkLimit, kChunkLimit) != 0)
        return nullptr;
    return context;
}

int ChannelsOf(int colorType) {
    switch (colorType) {
    case kPngGrey:
        return 1;
    case kPngGreyAlpha:
        return 2;
    case kPngRgb:
        return 3;
    case kPngRgba:
        return 4;
    default:
        return 0;
    }
}

// One row of RGBA pixels in the layout of the colour type.
void PackRow(const uint8_t* pixels, int width, int colorType, uint8_t* row) {
    for (int x = 0; x < width; x++, pixels += 4) {
        switch (colorType) {
        case kPngGrey:
            *row++ = pixels[0];
            break;
        case kPngGreyAlpha:
            *row++ = pixels[0];
            *row++ = pixels[3];
            break;
        default:
            *row++ = pixels[0];
            *row++ = pixels[1];
            *row++ = pixels[2];
        }
    }
}

} // namespace

bool ReadPngHeader(std::span<const uint8_t> png, PngHeader& header) {
    header = {};
    Context context = OpenDecoder(png);
    spng_ihdr ihdr{};
    if (!context || spng_get_ihdr(context.get(), &ihdr) != 0) return false;
    header.width = ihdr.width;
    header.height = ihdr.height;
    header.colorType = ihdr.color_type;
    header.bitDepth = ihdr.bit_depth;
    return true;
}

bool DecodePng(std::span<const uint8_t> png, uint8_t* pixels, size_t size) {
    Context context = OpenDecoder(png);
    size_t needed = 0;
    if (!context || !pixels ||
        spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &needed) != 0 || needed != size)
        return false;
    return spng_decode_image(context.get(), pixels, size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
}

bool EncodePng(const uint8_t* pixels, int width, int height, int colorType,
               std::vector<uint8_t>& png) {
    png.clear();
    int channels = ChannelsOf(colorType);
    if (!pixels || width <= 0 || height <= 0 || channels == 0) return false;
    Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = uint8_t(colorType);
    if (!context || spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1) != 0 ||
        spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel) != 0 ||
        spng_set_option(context.get(), SPNG_FILTER_CHOICE, kFilters) != 0 ||
        spng_set_ihdr(context.get(), &ihdr) != 0 ||
        spng_encode_image(context.get(), nullptr, 0, SPNG_FMT_PNG,
                          SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE) != 0)
        return false;
    size_t stride = size_t(width) * 4;
    std::vector<uint8_t> row(size_t(width) * size_t(channels));
    int result = 0;
    for (int y = 0; y < height && result == 0; y++) {
        const uint8_t* source = pixels + size_t(y) * stride;
        if (colorType == kPngRgba) {
            result = spng_encode_row(context.get(), source, stride);
        } else {
            PackRow(source, width, colorType, row.data());
            result = spng_encode_row(context.get(), row.data(), row.size());
        }
    }
    // The last row ends the image and answers SPNG_EOI.
    if (result != SPNG_EOI) return false;
    size_t length = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(context.get(), &length, &error);
    if (!buffer || error != 0) return false;
    png.assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
    std::free(buffer);
    return true;
}

} // namespace platform
