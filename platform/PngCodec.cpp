#include "platform/PngCodec.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <libdeflate.h>
#include <memory>
#include <new>
#include <spng.h>

#include "platform/ImageLimits.h"

namespace platform {
namespace {

// Level 5 without the average filter: on painted frames and layers it writes
// smaller files than lodepng's defaults, in about half the time zlib's default
// level with every filter takes.
constexpr int kCompressionLevel = 5;
constexpr int kFilters = SPNG_FILTER_CHOICE_NONE | SPNG_FILTER_CHOICE_SUB | SPNG_FILTER_CHOICE_UP |
                         SPNG_FILTER_CHOICE_PAETH;
// Chunks besides the image data (text and the like): the largest one and all
// of them together that the decoder keeps.
constexpr size_t kChunkLimit = 64 * 1024 * 1024;
// The fast path inflates the whole filtered image into a buffer of its own;
// larger images go through the library, which inflates row by row.
constexpr size_t kWholeInflateLimit = 64 * 1024 * 1024;

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrame = 12; // length, type and checksum around the data
constexpr size_t kHeaderLength = 13;

enum PngFilter { kFilterNone, kFilterSub, kFilterUp, kFilterAverage, kFilterPaeth };

struct ContextDeleter {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// A decoder over the data that refuses every bad checksum, as a strict reader does.
Context OpenDecoder(std::span<const uint8_t> png) {
    Context context(spng_ctx_new(0));
    if (!context || spng_set_png_buffer(context.get(), png.data(), png.size()) != 0 ||
        spng_set_crc_action(context.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR) != 0 ||
        spng_set_chunk_limits(context.get(), kChunkLimit, kChunkLimit) != 0 ||
        spng_set_image_limits(context.get(), uint32_t(kMaxImagePixels),
                              uint32_t(kMaxImagePixels)) != 0)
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

uint32_t ReadU32BE(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

bool IsChunk(const uint8_t* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// What the fast path needs of a PNG: its header and image data, every chunk's
// checksum checked. False for a damaged file.
struct PngLayout {
    PngHeader header;
    bool simple = false; // 8-bit channels, no palette, no interlace, no colour key
    std::vector<uint8_t> data;
};

bool ReadLayout(std::span<const uint8_t> png, PngLayout& layout) {
    if (png.size() < sizeof kSignature || std::memcmp(png.data(), kSignature, sizeof kSignature))
        return false;
    bool transparency = false, end = false;
    size_t position = sizeof kSignature;
    for (int index = 0; !end; index++) {
        if (png.size() - position < kChunkFrame) return false;
        const uint8_t* chunk = png.data() + position;
        size_t length = ReadU32BE(chunk);
        if (length > png.size() - position - kChunkFrame) return false;
        const uint8_t* type = chunk + 4;
        const uint8_t* data = chunk + 8;
        if (libdeflate_crc32(0, type, length + 4) != ReadU32BE(data + length)) return false;
        if (index == 0 && !IsChunk(type, "IHDR")) return false;
        if (IsChunk(type, "IHDR")) {
            if (index != 0 || length != kHeaderLength) return false;
            layout.header = {ReadU32BE(data), ReadU32BE(data + 4), data[9], data[8]};
            layout.simple = data[8] == 8 && data[9] != kPngPalette && data[12] == 0;
            if (data[10] != 0 || data[11] != 0) return false;
        } else if (IsChunk(type, "IDAT")) {
            layout.data.insert(layout.data.end(), data, data + length);
        } else if (IsChunk(type, "tRNS")) {
            transparency = true;
        } else if (IsChunk(type, "IEND")) {
            end = true;
        } else if (!(type[0] & 0x20) && !IsChunk(type, "PLTE")) {
            return false; // a critical chunk the format does not know
        }
        position += length + kChunkFrame;
    }
    layout.simple = layout.simple && !transparency;
    return true;
}

uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
    int p = int(a) + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes a row's filter in place; previous is the row above, zeros for the first.
bool Unfilter(int filter, uint8_t* row, const uint8_t* previous, size_t length, int step) {
    size_t n = size_t(step);
    switch (filter) {
    case kFilterNone:
        return true;
    case kFilterSub:
        for (size_t i = n; i < length; i++)
            row[i] = uint8_t(row[i] + row[i - n]);
        return true;
    case kFilterUp:
        for (size_t i = 0; i < length; i++)
            row[i] = uint8_t(row[i] + previous[i]);
        return true;
    case kFilterAverage:
        for (size_t i = 0; i < n; i++)
            row[i] = uint8_t(row[i] + previous[i] / 2);
        for (size_t i = n; i < length; i++)
            row[i] = uint8_t(row[i] + (row[i - n] + previous[i]) / 2);
        return true;
    case kFilterPaeth:
        for (size_t i = 0; i < n; i++)
            row[i] = uint8_t(row[i] + previous[i]);
        for (size_t i = n; i < length; i++)
            row[i] = uint8_t(row[i] + Paeth(row[i - n], previous[i], previous[i - n]));
        return true;
    default:
        return false;
    }
}

// One row of 8-bit samples of channels per pixel to R, G, B, A.
void ExpandRow(const uint8_t* samples, int channels, uint32_t width, uint8_t* pixels) {
    for (uint32_t x = 0; x < width; x++, pixels += 4, samples += channels) {
        switch (channels) {
        case 1:
            pixels[0] = pixels[1] = pixels[2] = samples[0];
            pixels[3] = 255;
            break;
        case 2:
            pixels[0] = pixels[1] = pixels[2] = samples[0];
            pixels[3] = samples[1];
            break;
        default:
            std::memcpy(pixels, samples, 3);
            pixels[3] = 255;
        }
    }
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

// The common kind of file, 8-bit channels without palette, interlace or
// colour key, is decoded with a faster inflater than the library's: whole,
// then unfiltered row by row. The filtered rows (each a filter byte and its
// samples), or null for a damaged stream.
std::unique_ptr<uint8_t[]> InflateRows(const PngLayout& layout) {
    const PngHeader& header = layout.header;
    const int channels = ChannelsOf(header.colorType);
    if (channels == 0) return nullptr;
    size_t filtered = (size_t(header.width) * size_t(channels) + 1) * header.height;
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    std::unique_ptr<uint8_t[]> rows(new (std::nothrow) uint8_t[filtered]);
    size_t written = 0;
    if (!decompressor || !rows ||
        libdeflate_zlib_decompress(decompressor.get(), layout.data.data(), layout.data.size(),
                                   rows.get(), filtered, &written) != LIBDEFLATE_SUCCESS ||
        written != filtered)
        return nullptr;
    return rows;
}

// Whether every row's filter byte names one of the five filters.
bool HasKnownFilters(const PngLayout& layout, const uint8_t* rows) {
    const size_t rowLength =
        size_t(layout.header.width) * size_t(ChannelsOf(layout.header.colorType));
    for (uint32_t y = 0; y < layout.header.height; y++)
        if (rows[size_t(y) * (rowLength + 1)] > kFilterPaeth) return false;
    return true;
}

// Unfilters the inflated rows in place, each row's pixels going where
// target(y) points, after which done(y) is called. False at a row of an
// unknown filter.
template <typename Target, typename Done>
bool UnfilterRows(const PngLayout& layout, uint8_t* rows, Target target, Done done) {
    const PngHeader& header = layout.header;
    int channels = ChannelsOf(header.colorType);
    size_t rowLength = size_t(header.width) * size_t(channels);
    std::vector<uint8_t> zeros(rowLength, 0);
    const uint8_t* previous = zeros.data();
    for (uint32_t y = 0; y < header.height; y++) {
        uint8_t* row = rows + size_t(y) * (rowLength + 1);
        if (!Unfilter(row[0], row + 1, previous, rowLength, channels)) return false;
        uint8_t* out = target(y);
        if (channels == 4)
            std::memcpy(out, row + 1, rowLength);
        else
            ExpandRow(row + 1, channels, header.width, out);
        done(y);
        previous = row + 1;
    }
    return true;
}

bool FitsWholeInflate(const PngHeader& header) {
    return (size_t(header.width) * 4 + 1) * header.height <= kWholeInflateLimit;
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
    PngLayout layout;
    if (!pixels || !ReadLayout(png, layout) ||
        !FitsImageLimit(layout.header.width, layout.header.height))
        return false;
    const size_t stride = size_t(layout.header.width) * 4;
    if (layout.simple && FitsWholeInflate(layout.header)) {
        if (size != stride * layout.header.height) return false;
        std::unique_ptr<uint8_t[]> rows = InflateRows(layout);
        return rows && UnfilterRows(
                           layout, rows.get(),
                           [pixels, stride](uint32_t y) { return pixels + size_t(y) * stride; },
                           [](uint32_t) {});
    }
    Context context = OpenDecoder(png);
    size_t needed = 0;
    if (!context || spng_decoded_image_size(context.get(), SPNG_FMT_RGBA8, &needed) != 0 ||
        needed != size)
        return false;
    return spng_decode_image(context.get(), pixels, size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
}

bool DecodePngRows(std::span<const uint8_t> png, uint8_t* row, size_t rowSize,
                   const std::function<void(uint32_t y)>& onRow) {
    PngLayout layout;
    if (!row || !ReadLayout(png, layout) || !layout.simple ||
        !FitsImageLimit(layout.header.width, layout.header.height) ||
        !FitsWholeInflate(layout.header) || rowSize != size_t(layout.header.width) * 4)
        return false;
    std::unique_ptr<uint8_t[]> rows = InflateRows(layout);
    // Every check comes before the first row: a damaged file hands none.
    return rows && HasKnownFilters(layout, rows.get()) &&
           UnfilterRows(
               layout, rows.get(), [row](uint32_t) { return row; }, onRow);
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
