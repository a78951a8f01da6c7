#include "project/FontGlyphs.h"

#include <cmath>
#include <memory>

#include "core/text/STextState.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "platform/FontFace.h"
#include "platform/Fonts.h"

namespace {
// Glyphs are drawn a pass at a time on one surface this wide.
constexpr int kPassWidth = 4096;
constexpr FONT_CELLS kSmallCells{128, 64, 16};
constexpr FONT_CELLS kLargeCells{256, 128, 32};
constexpr uint32_t kMissingGlyph = 0;

bool IsSubstituted(char16_t c) {
    return TextState && TextState->capitalMap.Find(c) != nullptr;
}

// Draws the pass's characters into the surface and copies it into the strip at the
// pass's first cell.
bool DrawPass(SGpu& gpu, SFont& font, const platform::FontFace& face, SImage& strip,
              const std::vector<char16_t>& drawn, size_t first, size_t count,
              const FONT_CELLS& cells, int top, int outlineWidth) {
    if (!gpu.BeginDraw()) return false;
    gpu.Clear(SGpu::kTransparent);
    gpu.font = &font;
    for (size_t i = 0; i < count; i++) {
        const char16_t text[2] = {drawn[first + i], 0};
        // A blank or a character the face lacks keeps its cell empty.
        if (face.GetGlyphIndex(text[0]) == kMissingGlyph) continue;
        gpu.DrawGlyph(text, int(i) * cells.width + cells.margin, top, outlineWidth);
    }
    SImage pass;
    if (!gpu.EndDraw() || !gpu.ReadPixels(&pass, nullptr)) return false;
    return strip.Blit(int(first) * cells.width, 0, &pass, 0, 0, int(count) * cells.width,
                      cells.height);
}
} // namespace

FONT_CELLS FONT_CELLS::Of(bool large) {
    return large ? kLargeCells : kSmallCells;
}

bool CreateGlyphFont(SFont& font, const char* family, int size, int fontFlags) {
    return family && !platform::ResolveFontFamily(family).empty() &&
           font.Create(family, float(size), fontFlags);
}

bool RenderFontGlyphs(SImage& strip, const char* family, int size, int outlineWidth, int fontFlags,
                      int verticalOffset, bool skipSubstituted,
                      const std::vector<char16_t>& characters, bool large) {
    SFont font;
    if (!CreateGlyphFont(font, family, size, fontFlags)) return false;
    std::unique_ptr<platform::FontFace> face = font.CreateFontFace();
    if (!face) return false;
    const FONT_CELLS cells = FONT_CELLS::Of(large);
    std::vector<char16_t> drawn;
    for (char16_t c : characters)
        if (!skipSubstituted || !IsSubstituted(c)) drawn.push_back(c);
    strip.Free();
    if (drawn.empty() ||
        !strip.Create(int(drawn.size()) * cells.width, cells.height, SImage::kKindAlpha))
        return false;
    const int top = (cells.height - int(std::ceil(font.lineHeight))) / 2 + verticalOffset;
    const size_t perPass = size_t(kPassWidth / cells.width);
    SGpu gpu;
    if (!gpu.InitOffscreen(kPassWidth, cells.height)) return false;
    for (size_t first = 0; first < drawn.size(); first += perPass) {
        const size_t count = std::min(perPass, drawn.size() - first);
        if (!DrawPass(gpu, font, *face, strip, drawn, first, count, cells, top, outlineWidth))
            return false;
    }
    return true;
}
