/*
 * Reduces the alpha channel of a decoded picture to one bit a pixel. The bits are appended to
 * graphics, while game gets their byte count and the place where they start. Both early exits
 * still write a zero count, so game receives a record on every path.
 */
#include "builder/compilers/ObjectMask.h"

#include <algorithm>
#include <vector>

#include "builder/ItemFields.h"
#include "core/io/SStream.h"
#include "graphics/SImage.h"

namespace {
constexpr uint8_t kOpaque = 255;
constexpr int kAlphaByte = 3;
constexpr int kBytesPerPixel = 4;
constexpr int kBitsPerByte = 8;
constexpr uint8_t kFirstBit = 0x80;
// The bits are written this many bytes at a time.
constexpr size_t kChunk = 32;

uint8_t AlphaOf(const SImage& image, int pixel) {
    return image.pixels[size_t(pixel) * kBytesPerPixel + kAlphaByte];
}

bool IsAllOpaque(const SImage& image) {
    for (int i = 0; i < image.pixelCount; i++)
        if (AlphaOf(image, i) != kOpaque) return false;
    return true;
}
} // namespace

bool WriteMaskFromImage(SStream& game, SStream& graphics, const SImage* image,
                        uint32_t* byteCount) {
    if (!image || !image->pixels || image->pixelCount <= 0) {
        game.WriteU32(0);
        return false;
    }
    if (image->kind != SImage::kKindAlpha || IsAllOpaque(*image)) {
        game.WriteU32(0);
        return true;
    }
    // Rounds up, so that 10 pixels take (10 + 7) / 8 = 2 bytes; the spare bits at the end stay 0.
    std::vector<uint8_t> bits((size_t(image->pixelCount) + kBitsPerByte - 1) / kBitsPerByte, 0);
    // Pixel 10 lands in byte 1 under 0x80 >> 2, which is 0x20.
    for (int i = 0; i < image->pixelCount; i++)
        if (AlphaOf(*image, i) == kOpaque)
            bits[size_t(i / kBitsPerByte)] |= kFirstBit >> (i % kBitsPerByte);
    // Taken before the writes move the position, as the slot has to name the first byte.
    const int position = graphics.Tell();
    for (size_t at = 0; at < bits.size(); at += kChunk)
        graphics.Write(bits.data() + at, int(std::min(kChunk, bits.size() - at)));
    game.WriteU32(uint32_t(bits.size()));
    WriteGraphicsSlot(game, uint32_t(position), 0);
    // Left untouched when the record is a zero count, so the caller has to set a starting value.
    if (byteCount) *byteCount = uint32_t(bits.size());
    return true;
}
