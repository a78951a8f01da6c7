/*
 * Turns a picture into a texture record, with the encoded bytes going to the graphics stream.
 * ConvertImage brings the sides to texture sizes, applies the adjustment unless the build is live,
 * then encodes and writes the record. Called without an image, it writes a reference to the
 * picture file instead, which works just for power-of-two sides.
 */
#include "builder/compilers/ConvertImage.h"
#include "builder/BuildValues.h"

#include <algorithm>

#include "assets/PCompute.h"
#include "builder/BUILD_PARAMS.h"
#include "builder/PBuilder.h"
#include "builder/compilers/TextureEncoding.h"
#include "core/base/Numbers.h"
#include "core/io/SStream.h"
#include "graphics/SImage.h"
#include "project/EffectAdjustments.h"
#include "project/PSwitches.h"

namespace {
constexpr int kFirstJob = 0;

// Live builds reference the project's own file.
bool ConvertFile(PBuilder& builder, SStream& game, const char* path) {
    int width = 0;
    int height = 0;
    if (!path || !ProbePictureFile(path, &width, &height)) {
        // An unreadable picture still writes a 0; one with wrong sides, below, writes nothing and
        // is logged.
        game.WriteU32(0);
        return false;
    }
    if (IsPowerOfTwoSide(width) && IsPowerOfTwoSide(height)) {
        WriteFileReference(game, width, height, path);
        return true;
    }
    builder.Log((SString("ERROR: invalid size => ") + ShownPath(path)).GetText());
    return false;
}
} // namespace

int GetTextureSide(int side) {
    if (side >= kMaxTextureSide) return kMaxTextureSide;
    if (IsPowerOfTwoSide(side)) return side;
    int above = 1;
    while (above < side)
        above <<= 1;
    // Rounds up from three quarters of the next power of two: 800 becomes 1024, since 3200 >=
    // 3072, but 700 becomes 512, since 2800 falls short.
    return side * 4 >= above * 3 ? above : above / 2;
}

bool ConvertImage(PBuilder& builder, SStream& game, SStream& graphics, SImage* image, int flags,
                  const char* adjustment, const char* path, bool jpeg, int maximumSize) {
    if (!image) return ConvertFile(builder, game, path);
    // An empty image has no sides either.
    if (!image->pixels) {
        game.WriteU32(0);
        return false;
    }
    const bool live = (flags & BUILD_PARAMS::kLive) != 0;
    int width = image->width;
    int height = image->height;
    if (live) {
        if (!IsPowerOfTwoSide(width) || !IsPowerOfTwoSide(height)) {
            // A live picture with an unsuitable side becomes a square, whatever its proportions.
            int side = GetPowerOfTwoSize(width, height, kMaxTextureSide);
            if (side <= 0) side = kMaxTextureSide;
            width = height = std::min(side, maximumSize);
        }
    } else {
        width = GetTextureSide(width);
        height = GetTextureSide(height);
        if (width > maximumSize) width = height = maximumSize;
    }
    // Resizing comes first, so the adjustment and the grey test work on the final pixels.
    if (!image->Resize(width, height, nullptr, SImage::kFilterBilinear)) return false;
    bool grey = false;
    if (!live) {
        const bool adjusted = ApplyEffectToImage(builder.GetProject(), *image, adjustment);
        grey = (flags & BUILD_PARAMS::kFullColourPng) && IsGreyImage(*image);
        if (adjusted && !(flags & BUILD_PARAMS::kDebug))
            builder.GetCompute().SolidifyImage(*image, kFirstJob,
                                               builder.GetSwitches().IsGpuAllowed());
    }
    // PNG textures carry alpha whatever the picture had.
    image->kind = SImage::kKindAlpha;
    SImage full;
    SImage* texture = image;
    // The half-size copy is what gets encoded, while the image keeps its full size and is passed
    // to the encoder beside it.
    if (flags & kConvertHalfSize) {
        if (!image->Resize(width / 2, height / 2, &full, SImage::kFilterBilinear)) return false;
        texture = &full;
    }
    TILE_RECORD record;
    if (!EncodeTextureWithQuarter(builder, *texture, *image, ChooseTextureCodec(jpeg, flags), grey,
                                  graphics, record))
        return false;
    // These are the sides before halving: a 1024 x 512 picture encoded at 512 x 256 is still
    // recorded as 1024 x 512.
    record.width = uint16_t(width);
    record.height = uint16_t(height);
    WriteTileRecord(game, record);
    return true;
}
