#pragma once
#include "builder/Forward.h"
#include "core/io/Forward.h"
#include "graphics/Forward.h"

// Extra bit of the flag word for ConvertImage: the texture is stored at half size
// while its record keeps the full size.
constexpr int kConvertHalfSize = 0x40;
// The largest side of a game texture.
constexpr int kMaxTextureSide = 2048;

// One picture of the game as a tile record. Without an image (live builds), the
// file at path is referenced when its sides are powers of two. With one, it is
// sized to powers of two (at most maximumSize wide), adjusted, solidified and
// encoded (JPEG with jpeg, else by the flags) with its quarter-size copy. False,
// with no record written, when encoding failed; an image without pixels writes
// the absent record and fails, one of side 0 writes it and succeeds. The image
// holds the processed picture afterwards.
bool ConvertImage(PBuilder& builder, SStream& game, SStream& graphics, SImage* image, int flags,
                  const char* adjustment, const char* path, bool jpeg, int maximumSize);
// The side a non-live texture gets for a picture side: powers of two stay, others
// go to the next one up when they fill three quarters of it, else the one below;
// never past kMaxTextureSide.
int GetTextureSide(int side);
