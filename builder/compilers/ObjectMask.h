#pragma once
#include <cstdint>

#include "core/io/Forward.h"
#include "graphics/Forward.h"

// The one-bit opacity mask of an image in memory: a bit per pixel, rows unpadded,
// the first pixel in the most significant bit, set where alpha is 255. The bits go
// to graphics and the record (byte count, slot) to game; byteCount, when given,
// receives the count. No image, or one without pixels: u32 0 and false. An opaque
// kind of image, or one whose every alpha is 255: u32 0 and true.
bool WriteMaskFromImage(SStream& game, SStream& graphics, const SImage* image, uint32_t* byteCount);
