/*
 * Settles the cases that need no conversion by writing a zero to the game stream; any other
 * picture is logged as an error and fails with nothing written.
 */
#include "build/compilers/ConvertImage.h"

#include "build/PBuilder.h"
#include "core/io/SStream.h"
#include "graphics/SImage.h"

bool ConvertImage(PBuilder& builder, SStream& game, SStream&, SImage* image, int, const char*,
                  const char* path, bool, int) {
    if (!image && (!path || !*path)) {
        game.WriteU32(0);
        return false;
    }
    // Tested before the size, so an image without pixels fails even when its width is 0, while an
    // empty one with pixels succeeds.
    if (image && !image->pixels) {
        game.WriteU32(0);
        return false;
    }
    if (image && (image->width == 0 || image->height == 0)) {
        game.WriteU32(0);
        return true;
    }
    builder.Log("ERROR: pictures cannot be built yet");
    return false;
}
