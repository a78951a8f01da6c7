/*
 * Encodes images into the graphics stream and writes the records in the game stream that locate
 * them. EncodeTexture produces one encoded image; EncodeTextureWithQuarter uses it for the full
 * image and its small copy and notes where they went in a TILE_RECORD, which WriteTileRecord then
 * stores. WriteFileReference stores a path instead of encoded data. The two picture file readers
 * check the size in the header against the platform's limit.
 */
#include "builder/compilers/TextureEncoding.h"

#include "builder/ItemFields.h"
#include "builder/PBuilder.h"
#include "builder/compilers/Pngquant.h"
#include "core/io/SMem.h"
#include "core/io/SStream.h"
#include "graphics/SImage.h"
#include "platform/ImageLimits.h"

namespace {
// Written twice, where a tile record has its size and lowSize, which tells the two forms apart.
constexpr uint32_t kFileReferenceMark = 0xFFFFFFFF;
// Divides each side, so 256 x 128 becomes 64 x 32, a sixteenth of the pixels.
constexpr int kQuarter = 4;
constexpr uint8_t kOpaqueAlpha = 255;
} // namespace

TextureCodec ChooseTextureCodec(bool jpeg, int flags) {
    if (jpeg) return TextureCodec::kJpeg;
    if (flags & BUILD_PARAMS::kQuantisedPng) return TextureCodec::kQuantisedPng;
    return TextureCodec::kPng;
}

bool EncodeTexture(PBuilder& builder, const SImage& image, TextureCodec codec, bool grey,
                   SStream& graphics, uint32_t* size) {
    *size = 0;
    // Encoding goes to memory first, so a failing encoder has not touched the graphics stream.
    SMem encoded;
    int count = 0;
    bool done = false;
    switch (codec) {
    case TextureCodec::kJpeg:
        done = image.SaveJpeg(&encoded, &count);
        break;
    case TextureCodec::kPng:
        done = image.SavePng(&encoded, &count, grey);
        break;
    case TextureCodec::kQuantisedPng:
        done = RunPngquant(image, encoded, &count);
        if (!done) builder.Log("ERROR: pngquant failed");
        break;
    }
    if (!done || count <= 0 || graphics.Write(encoded.GetBuffer(), count) != count) return false;
    *size = uint32_t(count);
    return true;
}

// The record gets a single offset, as the small copy directly follows the full image: offset 1000,
// size 300 and lowSize 40 put the copy at 1300. Width, height and share are left as they are.
bool EncodeTextureWithQuarter(PBuilder& builder, const SImage& image, SImage& quarterSource,
                              TextureCodec codec, bool grey, SStream& graphics,
                              TILE_RECORD& record) {
    const int start = graphics.Tell();
    record.offset = uint32_t(start);
    record.lowSize = 0;
    SImage quarter;
    if (!builder.noLowQuality &&
        !quarterSource.Resize(quarterSource.width / kQuarter, quarterSource.height / kQuarter,
                              &quarter, SImage::kFilterBilinear))
        return false;
    // The quarter is encoded first so that a failure leaves the stream as it was.
    SMem low;
    // Stays 0 without low quality, which also skips the second write below.
    uint32_t lowSize = 0;
    if (!builder.noLowQuality && !EncodeTexture(builder, quarter, codec, grey, low, &lowSize))
        return false;
    if (!EncodeTexture(builder, image, codec, grey, graphics, &record.size)) return false;
    // The full image is already in the stream here, so cutting back to start removes it as well.
    if (lowSize > 0 && graphics.Write(low.GetBuffer(), int(lowSize)) != int(lowSize)) {
        graphics.SetSize(start);
        return false;
    }
    record.lowSize = lowSize;
    return true;
}

// Subtracting 1 flips the lowest set bit and those below it: 8 & 7 is 0, but 12 & 11 is 8. Zero
// would pass that test, hence the first condition.
bool IsPowerOfTwoSide(int side) {
    return side > 0 && (side & (side - 1)) == 0;
}

// Alpha is ignored, and an image without pixels counts as grey.
bool IsGreyImage(const SImage& image) {
    const uint8_t* pixel = image.pixels.get();
    for (int i = 0; pixel && i < image.pixelCount; i++, pixel += 4)
        if (pixel[0] != pixel[1] || pixel[1] != pixel[2]) return false;
    return true;
}

// An image of another kind gives false without a look at its fourth bytes.
bool HasAlphaBelowOpaque(const SImage& image) {
    if (image.kind != SImage::kKindAlpha) return false;
    const uint8_t* pixel = image.pixels.get();
    for (int i = 0; pixel && i < image.pixelCount; i++, pixel += 4)
        if (pixel[3] != kOpaqueAlpha) return true;
    return false;
}

void WriteTileRecord(SStream& game, const TILE_RECORD& record) {
    game.WriteU32(record.size);
    game.WriteU32(record.lowSize);
    WriteGraphicsSlot(game, record.offset, record.share);
    game.WriteU16(record.width);
    game.WriteU16(record.height);
}

void WriteFileReference(SStream& game, int width, int height, const char* path) {
    game.WriteU32(kFileReferenceMark);
    game.WriteU32(kFileReferenceMark);
    game.WriteU32(0);
    game.WriteU16(0);
    game.WriteU16(uint16_t(width));
    game.WriteU16(uint16_t(height));
    game.WriteStringZ(path ? path : "");
}

// After a false result the outputs may still hold a size beyond the limit, so go by the result.
bool ProbePictureFile(const char* path, int* width, int* height) {
    *width = 0;
    *height = 0;
    SMem file;
    if (!path || !*path || !file.LoadFile(path)) return false;
    return ProbeImageSize(&file, width, height) && platform::FitsImageLimit(*width, *height);
}

// The image is freed first, so no earlier picture survives a failure. The header is checked before
// Load, so that an oversized picture is never decoded.
bool LoadBuildPicture(const char* path, SImage& image) {
    image.Free();
    SMem file;
    if (!path || !*path || !file.LoadFile(path)) return false;
    int width = 0;
    int height = 0;
    if (!ProbeImageSize(&file, &width, &height) || !platform::FitsImageLimit(width, height))
        return false;
    return image.Load(&file, -1) && image.width > 0 && image.height > 0;
}
