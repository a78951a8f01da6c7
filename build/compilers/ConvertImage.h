#pragma once
#include "build/Forward.h"
#include "core/io/Forward.h"
#include "graphics/Forward.h"

// One picture as a tile record of the game stream, its texture in the graphics
// stream. flags are the build's; adjustment an effect adjustment name or empty; path
// the picture's file for a live reference when no image is given.
// FIXME: only the absent forms are written yet: an image without pixels writes u32 0
// and answers false, an image with a side of 0 writes u32 0 and answers true, and any
// other picture is refused with a log line, writing nothing.
bool ConvertImage(PBuilder& builder, SStream& game, SStream& graphics, SImage* image, int flags,
                  const char* adjustment, const char* path, bool jpeg, int maximumSize);
