#pragma once
#include "core/text/SString.h"
#include "graphics/Forward.h"

// The text as it fits the width in the font: whole, or its end after an
// ellipsis, so that a path keeps its file name; only the ellipsis when nothing
// more fits.
SString FitEnd(SFont& font, const SString& text, int width);
