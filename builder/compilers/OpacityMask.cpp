/*
 * Writes the mask record of a picture, either decoded already or loaded here from its file.
 * WriteMaskFromFile settles the disabled and unreadable cases with a zero count and leaves the
 * rest to WriteMaskOfImage. An opaque picture gives the same zero count, so only the returned
 * value tells a failed read apart.
 */
#include "builder/compilers/OpacityMask.h"

#include <cstdint>
#include <vector>

#include "builder/ItemFields.h"
#include "builder/compilers/TextureEncoding.h"
#include "core/io/SStream.h"
#include "graphics/SImage.h"

namespace {
constexpr int kChunkBytes = 32;
constexpr uint8_t kOpaqueAlpha = 255;
constexpr int kBitsPerByte = 8;
constexpr uint8_t kFirstPixelBit = 0x80;
} // namespace

void WriteMaskOfImage(const SImage& image, SStream& game, SStream& graphics) {
    if (!HasAlphaBelowOpaque(image)) {
        game.WriteU32(0);
        return;
    }
    // Rounds up to keep a partly used last byte: 17 pixels give (17 + 7) / 8 = 3 bytes.
    const int count = (image.pixelCount + kBitsPerByte - 1) / kBitsPerByte;
    std::vector<uint8_t> bits(size_t(count), 0);
    const uint8_t* pixel = image.pixels.get();
    for (int i = 0; i < image.pixelCount; i++, pixel += 4)
        if (pixel[3] == kOpaqueAlpha)
            bits[size_t(i / kBitsPerByte)] |= kFirstPixelBit >> (i % kBitsPerByte);
    // Read before the loop appends the bits, since the slot must point at their start.
    const int offset = graphics.Tell();
    for (int start = 0; start < count; start += kChunkBytes)
        graphics.Write(bits.data() + start,
                       count - start < kChunkBytes ? count - start : kChunkBytes);
    game.WriteU32(uint32_t(count));
    WriteGraphicsSlot(game, uint32_t(offset), 0);
}

bool WriteMaskFromFile(PBuilder&, SStream& game, SStream& graphics, const char* path,
                       bool enabled) {
    if (!enabled) {
        game.WriteU32(0);
        return true;
    }
    SImage image;
    if (!LoadBuildPicture(path, image)) {
        game.WriteU32(0);
        return false;
    }
    WriteMaskOfImage(image, game, graphics);
    return true;
}
