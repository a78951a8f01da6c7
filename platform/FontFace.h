#pragma once
#include <cstdint>
#include <memory>

#include "platform/GlyphPath.h"
#include "platform/TextFormat.h"

struct _PangoFont;

// One installed font: the face a format's family, weight and slant find. It gives
// the font's design metrics and glyph outlines, and belongs to the thread that
// made it.
namespace platform {

// Design units of the font.
struct FONTMETRICS {
    int designUnitsPerEm = 0;
    int ascent = 0;  // above the baseline
    int descent = 0; // below it, positive
    int lineGap = 0;
    bool monospaced = false;
};

class FontFace {
public:
    // Null when the format's family is neither installed, private nor an alias
    // of an installed one.
    static std::unique_ptr<FontFace> Create(const TextFormat& format);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FONTMETRICS& GetMetrics() const { return m_metrics; }
    // The glyph of a character; 0, the font's missing-glyph shape, when it has none.
    std::uint32_t GetGlyphIndex(char32_t character) const;
    // The outline at a size in pixels; null when the glyph has no figure.
    std::unique_ptr<GlyphPath> GetGlyphOutline(std::uint32_t glyph, float size) const;

private:
    explicit FontFace(_PangoFont* font);

    _PangoFont* m_font;
    FONTMETRICS m_metrics;
};

} // namespace platform
