#pragma once
#include "builder/Forward.h"
#include "builder/TILE_RECORD.h"
#include "core/io/Forward.h"
#include "graphics/Forward.h"

// The encoders of the game's textures and the records that point at them.

// How a texture is encoded.
enum class TextureCodec { kJpeg, kPng, kQuantisedPng };

// JPEG when asked for; else the quantised PNG with the build flag 8; else PNG.
TextureCodec ChooseTextureCodec(bool jpeg, int flags);
// Appends the encoded image to graphics and gives its byte count. PNG is RGBA, or
// grey and alpha with grey. False, with nothing appended, when encoding failed
// (a failing quantiser is logged).
bool EncodeTexture(PBuilder& builder, const SImage& image, TextureCodec codec, bool grey,
                   SStream& graphics, uint32_t* size);
// The texture and, unless the game has no low quality, a quarter-size copy of
// quarterSource right after it: fills size, lowSize and offset. False, with nothing
// appended, when either fails or the quarter would have no pixels.
bool EncodeTextureWithQuarter(PBuilder& builder, const SImage& image, SImage& quarterSource,
                              TextureCodec codec, bool grey, SStream& graphics,
                              TILE_RECORD& record);
// A side of 1, 2, 4, 8 ... pixels.
bool IsPowerOfTwoSide(int side);
// Every pixel has equal red, green and blue.
bool IsGreyImage(const SImage& image);
// Some pixel is not fully opaque.
bool HasAlphaBelowOpaque(const SImage& image);

// The tile record; its offset slot goes into the stream's offset list.
void WriteTileRecord(SStream& game, const TILE_RECORD& record);
// The live form: the runtime reads the picture file itself.
void WriteFileReference(SStream& game, int width, int height, const char* path);
// Loads a picture file whose header tells a size within the decoders' limit.
bool LoadBuildPicture(const char* path, SImage& image);
// The size from a picture file's header.
bool ProbePictureFile(const char* path, int* width, int* height);
