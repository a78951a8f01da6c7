#pragma once
#include <cstdint>

#include "graphics/Forward.h"

// Makes a frame transparent where an occluder in front of it covers it: under
// frame pixel (x, y) lies occluder pixel (x + shiftX, y + shiftY). A covered pixel
// of a frame with alpha keeps its colour and its alpha as becomes
// trunc((255 - ao) / 255 * as), ao being the occluder's alpha; an opaque frame
// counts its covered pixels and keeps them. True when any pixel was covered.
bool MaskByOccluder(SImage& frame, const SImage& occluder, int64_t shiftX, int64_t shiftY);
