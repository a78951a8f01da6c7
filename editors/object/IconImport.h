#pragma once
#include "graphics/Forward.h"

// The icons of objects and players: square pictures whose side is a power of two
// of at most 256, as the build accepts them.

constexpr int kLargestIconSide = 256;

// The picture becomes its top-left square, resampled (bilinear) to the smallest
// power of two not below its side, at most 256. False for an empty picture.
bool MakeIconPicture(SImage& picture);
// The picture file made an icon (in icon) and written as PNG to the icon file,
// replacing it. False, writing nothing, when the file does not decode, and when
// the PNG could not be written.
bool ImportIconPicture(const char* sourcePath, const char* iconPath, SImage& icon);
