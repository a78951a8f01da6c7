#pragma once
#include "graphics/Forward.h"

// The luminance histogram of a preview picture over the dark grey of the
// preview panels. False, the histogram untouched, when either image has no
// pixels.
bool DrawPreviewHistogram(const SImage& picture, SImage& histogram);
