#pragma once
#include <vector>

#include "graphics/Forward.h"

// Glyph cells of a bitmap font: 128 x 64 pixels (256 x 128 for large cells), one
// per character side by side in a strip, each glyph white with a black outline.
struct FONT_CELLS {
    int width;
    int height;
    int margin; // left of the glyph inside its cell

    static FONT_CELLS Of(bool large);
};

// Makes the font of an installed family (a name that only resolves to a substitute
// face is no font).
bool CreateGlyphFont(SFont& font, const char* family, int size, int fontFlags);

// Renders one cell per character into the strip with the installed family. With skipSubstituted the
// characters of the capital map take no cell. A blank glyph, or one the face lacks,
// leaves its cell empty. False when the font cannot be made or drawn with.
bool RenderFontGlyphs(SImage& strip, const char* family, int size, int outlineWidth, int fontFlags,
                      int verticalOffset, bool skipSubstituted,
                      const std::vector<char16_t>& characters, bool large);
