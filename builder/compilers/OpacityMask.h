#pragma once
#include "builder/Forward.h"
#include "core/io/Forward.h"
#include "graphics/Forward.h"

// Opacity masks: one bit a pixel, set where the pixel is fully opaque, rows
// unpadded, the first pixel in the top bit; the game tests hits with them.

// The mask record of the image: the absent record (u32 0) for an opaque image,
// else the byte count and a graphics slot, the bits appended to graphics.
void WriteMaskOfImage(const SImage& image, SStream& game, SStream& graphics);
// The mask record of a picture file, the absent record when not enabled. False,
// after the absent record, when the picture cannot be read.
bool WriteMaskFromFile(PBuilder& builder, SStream& game, SStream& graphics, const char* path,
                       bool enabled);
