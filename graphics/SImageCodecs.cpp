/*
 * Decodes PNG, JPEG and BMP bytes into pixels and encodes pixels as PNG or JPEG. Load reduces a
 * stream to a range of bytes, LoadFromMemory picks the decoder by the leading bytes, and each
 * decoder checks the header before it allocates the buffer and fills it. BMP rows are unpacked
 * here, while PNG and JPEG go to the platform codecs. Saving encodes into a vector first and then
 * hands it to WriteAll. ProbeImageSize needs only the start of a BMP or PNG, but loads a JPEG
 * whole.
 */
#include "graphics/SImage.h"

#include <climits>
#include <cstring>
#include <span>
#include <vector>

#include "core/io/SMem.h"
#include "core/io/SResourceModule.h"
#include "core/io/SStream.h"
#include "platform/ImageLimits.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"

namespace {

// The longest signature read, that of IsPng, takes four bytes; the signature tests themselves
// check no length.
constexpr int kMinimumSignature = 4;
constexpr uint32_t kPngSignature = 0x474E5089; // 0x89 "PNG"
constexpr uint16_t kBmpSignature = 0x4D42;     // "BM"
constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
constexpr int kProbeBytes = 1024;

// Offsets of the bitmap file and information headers.
constexpr int kBmpRowsOffset = 10;
constexpr int kBmpWidth = 18;
constexpr int kBmpHeight = 22;
constexpr int kBmpBits = 28;
constexpr int kBmpHeaderEnd = 30;

constexpr char kPngResourceType[] = "PNG";

// Built from single bytes, so neither the alignment of the data nor the byte order of the machine
// matters.
uint16_t ReadU16(const uint8_t* data) {
    return uint16_t(data[0] | data[1] << 8);
}

uint32_t ReadU32(const uint8_t* data) {
    // Each byte is widened to unsigned first, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int.
    return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
           uint32_t(data[3]) << 24;
}

bool IsPng(const uint8_t* data) {
    return ReadU32(data) == kPngSignature;
}

bool IsBmp(const uint8_t* data) {
    return ReadU16(data) == kBmpSignature;
}

bool IsJpeg(const uint8_t* data) {
    return std::memcmp(data, kJpegSignature, sizeof kJpegSignature) == 0;
}

bool FitsInt32(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && uint64_t(width) * height * 4 <= uint64_t(INT_MAX);
}

// What a bitmap header tells, checked against the data it comes with.
struct BmpLayout {
    int width = 0;
    int height = 0; // negative: the top row first
    int bits = 0;
    // 64 bits wide, so that the offset plus all the rows can be summed without overflow when
    // compared with the data size.
    int64_t rowsOffset = 0;
    int64_t rowLength = 0;
};

// False unless the header is whole, the depth is 24 or 32 bits, the sides are
// sound and, when rows is set, every row lies inside the data.
bool ReadBmpLayout(const uint8_t* data, int size, bool rows, BmpLayout& layout) {
    // Must come first: the reads below reach up to byte 29.
    if (size < kBmpHeaderEnd) return false;
    layout.bits = ReadU16(data + kBmpBits);
    layout.width = int(ReadU32(data + kBmpWidth));
    layout.height = int(ReadU32(data + kBmpHeight));
    layout.rowsOffset = ReadU32(data + kBmpRowsOffset);
    if (layout.bits != 24 && layout.bits != 32) return false;
    // A width of 2^31 or more turns negative in the cast and is refused here. INT_MIN is excluded
    // because negating it below would overflow.
    if (layout.width <= 0 || layout.height == 0 || layout.height == INT_MIN) return false;
    int rowCount = layout.height < 0 ? -layout.height : layout.height;
    // Measures the decoded image at 4 bytes a pixel, even when the file stores 3.
    if (!FitsInt32(uint32_t(layout.width), uint32_t(rowCount))) return false;
    // File rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 words, so 16 bytes.
    layout.rowLength = (int64_t(layout.bits) * layout.width + 31) / 32 * 4;
    return !rows || layout.rowsOffset + layout.rowLength * rowCount <= size;
}

// Writes all the bytes; false when the stream takes fewer.
bool WriteAll(SStream* stream, const std::vector<uint8_t>& bytes, int* size) {
    // The stream counts in int, so a larger result is refused before anything is written.
    if (bytes.size() > size_t(INT_MAX)) return false;
    int count = int(bytes.size());
    if (stream->Write(bytes.data(), count) != count) return false;
    if (size) *size = count;
    return true;
}

// The kind of image a PNG decodes to, its header read; 0 for a header that is
// unsound, of an unknown colour type or past the pixel limit.
int ReadPngKind(std::span<const uint8_t> png, platform::PngHeader& header) {
    // The limit is tested here, before either PNG loader allocates a buffer from the header's
    // sizes.
    if (!platform::ReadPngHeader(png, header) ||
        !platform::FitsImageLimit(header.width, header.height))
        return 0;
    switch (header.colorType) {
    case platform::kPngGrey:
    case platform::kPngRgb:
        return SImage::kKindOpaque;
    // The colour type alone decides, so a palette picture counts as kKindAlpha even if all its
    // entries are opaque.
    case platform::kPngPalette:
    case platform::kPngGreyAlpha:
    case platform::kPngRgba:
        return SImage::kKindAlpha;
    default:
        return 0;
    }
}

} // namespace

bool SImage::Load(SStream* stream, int size) {
    if (!stream) return false;
    int remaining = stream->GetRemaining();
    // -1 and sizes beyond the end both mean the rest of the stream; zero and other negative sizes
    // are refused below.
    if (size == -1 || size > remaining) size = remaining;
    if (size <= 0) return false;
    // Decodes straight from the stream's own buffer, which therefore has to stay valid until the
    // call returns.
    if (SMem* memory = stream->AsMem())
        return LoadFromMemory(memory->GetBuffer() + memory->Tell(), size);
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    int read = stream->Read(buffer.data(), size);
    // Passes on the count actually read, so a short read is judged by its real length and one
    // below 4 bytes is refused.
    return LoadFromMemory(buffer.data(), read);
}

bool SImage::LoadFromMemory(const uint8_t* data, int size) {
    if (!data || size < kMinimumSignature) return false;
    // The data must not lie in this image's own pixels, as they are released before decoding
    // starts.
    Free();
    // The three signatures differ in their first byte, so the order of the tests does not matter.
    if (IsBmp(data)) return LoadBmp(data, size);
    if (IsPng(data)) return LoadPng(data, size);
    if (IsJpeg(data)) return LoadJpeg(data, size);
    return false;
}

bool SImage::LoadResource(int id) {
    Free();
    SMem resource;
    if (!resource.LoadResource(kPngResourceType, id, SResourceModule::GetProgram())) return false;
    // Load starts at the current position, so the stream has to stand at its beginning for the
    // whole resource to be read.
    resource.Rewind();
    return Load(&resource, -1);
}

bool SImage::LoadBmp(const uint8_t* data, int size) {
    BmpLayout layout;
    if (!ReadBmpLayout(data, size, /*rows=*/true, layout)) return false;
    int rowCount = layout.height < 0 ? -layout.height : layout.height;
    // The depths 24 and 32 are also the values of kKindOpaque and kKindAlpha, so the bit count
    // serves as the kind.
    if (!Allocate(layout.width, rowCount, layout.bits)) return false;
    int fileBytes = layout.bits / 8;
    for (int r = 0; r < rowCount; r++) {
        const uint8_t* in = data + layout.rowsOffset + layout.rowLength * r;
        // A positive height stores the bottom row first: of 3 rows, file row 0 goes to y = 2.
        int y = layout.height < 0 ? r : rowCount - 1 - r;
        uint8_t* out = pixels.get() + size_t(y) * size_t(stride);
        for (int x = 0; x < width; x++, in += fileBytes, out += 4) {
            // The file holds blue, green, red; the image holds red first.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = fileBytes == 4 ? in[3] : 255;
        }
    }
    return true;
}

bool SImage::LoadPng(const uint8_t* data, int size) {
    std::span<const uint8_t> png(data, size_t(size));
    platform::PngHeader header;
    const int newKind = ReadPngKind(png, header);
    if (newKind == 0 || !Allocate(int(header.width), int(header.height), newKind)) return false;
    if (platform::DecodePng(png, pixels.get(), size_t(byteSize))) return true;
    // A failed decode may have filled part of the buffer, so the image is emptied rather than left
    // half drawn.
    Free();
    return false;
}

bool SImage::LoadRows(const uint8_t* data, int size, const std::function<void(int y)>& onRow) {
    Free();
    if (!data || size < kMinimumSignature || !IsPng(data)) return false;
    std::span<const uint8_t> png(data, size_t(size));
    platform::PngHeader header;
    const int newKind = ReadPngKind(png, header);
    // One row is allocated and reused for the whole picture. The callback has to take what it
    // needs before it returns, and must not free or resize this image, because the decoder keeps
    // writing to the same buffer.
    if (newKind == 0 || !Allocate(int(header.width), 1, newKind)) return false;
    if (platform::DecodePngRows(png, pixels.get(), size_t(byteSize),
                                [&onRow](uint32_t y) { onRow(int(y)); }))
        return true;
    Free();
    return false;
}

bool SImage::LoadJpeg(const uint8_t* data, int size) {
    std::span<const uint8_t> jpeg(data, size_t(size));
    int jpegWidth = 0, jpegHeight = 0;
    // The order matters: the sizes must be known before they are checked, and checked before they
    // determine an allocation.
    if (!platform::ReadJpegSize(jpeg, jpegWidth, jpegHeight) ||
        !platform::FitsImageLimit(uint32_t(jpegWidth), uint32_t(jpegHeight)) ||
        !Allocate(jpegWidth, jpegHeight, kKindOpaque))
        return false;
    if (platform::DecodeJpeg(jpeg, pixels.get(), size_t(byteSize))) return true;
    Free();
    return false;
}

bool SImage::SavePng(SStream* stream, int* size, bool grey) const {
    if (!stream || !pixels) return false;
    int colorType = kind == kKindAlpha ? (grey ? platform::kPngGreyAlpha : platform::kPngRgba)
                                       : (grey ? platform::kPngGrey : platform::kPngRgb);
    // The whole file is encoded in memory first, so a failing encoder leaves the stream untouched.
    std::vector<uint8_t> png;
    return platform::EncodePng(pixels.get(), width, height, colorType, png) &&
           WriteAll(stream, png, size);
}

bool SImage::SavePngResized(SStream* stream, int newWidth, int newHeight) {
    if (!stream || !pixels) return false;
    // An equal size needs no copy. A side of -1 goes on to Resize, which derives it from the
    // proportions.
    if (newWidth == width && newHeight == height) return SavePng(stream, nullptr, false);
    SImage resized;
    return Resize(newWidth, newHeight, &resized, kFilterBilinear) &&
           resized.SavePng(stream, nullptr, false);
}

bool SImage::SaveJpeg(SStream* stream, int* size) const {
    if (!stream || !pixels) return false;
    // Hidden colours of transparent pixels would bleed into their neighbours.
    std::vector<uint8_t> opaque(pixels.get(), pixels.get() + byteSize);
    // Works on a copy, so the image keeps its hidden colours.
    for (size_t i = 0; i < opaque.size(); i += 4)
        if (opaque[i + 3] == 0) opaque[i] = opaque[i + 1] = opaque[i + 2] = 0;
    std::vector<uint8_t> jpeg;
    return platform::EncodeJpeg(opaque.data(), width, height, jpeg) && WriteAll(stream, jpeg, size);
}

bool ProbeImageSize(SStream* stream, int* width, int* height) {
    if (width) *width = 0;
    if (height) *height = 0;
    if (!stream) return false;
    // Zeroed so that the signature tests and the BMP header can be read even from a very short
    // stream. If the stream ends before the bit depth, that reads as 0 and is refused.
    uint8_t head[kProbeBytes] = {};
    int start = stream->Tell();
    int read = stream->Read(head, kProbeBytes);
    // Done before any result is examined, so the position is also restored on failure and the JPEG
    // load below starts at the image's first byte.
    stream->Seek(start);
    if (read < 0) return false;
    int probedWidth = 0, probedHeight = 0;
    BmpLayout layout;
    platform::PngHeader header;
    if (IsBmp(head)) {
        if (!ReadBmpLayout(head, kProbeBytes, /*rows=*/false, layout)) return false;
        probedWidth = layout.width;
        probedHeight = layout.height < 0 ? -layout.height : layout.height;
    } else if (IsPng(head)) {
        // Gets only the bytes really read, not the zeros after them. The size is tested against
        // the 32-bit range alone, not against the pixel limit that LoadPng applies.
        if (!platform::ReadPngHeader({head, size_t(read)}, header) ||
            !FitsInt32(header.width, header.height))
            return false;
        probedWidth = int(header.width);
        probedHeight = int(header.height);
    } else if (IsJpeg(head)) {
        SImage image;
        if (!image.Load(stream, -1)) return false;
        probedWidth = image.width;
        probedHeight = image.height;
    } else {
        return false;
    }
    // Written only once everything has succeeded, so each earlier return leaves the zeros set at
    // the top. Either pointer may be null.
    if (width) *width = probedWidth;
    if (height) *height = probedHeight;
    return true;
}
