#pragma once
#include <memory>

struct cairo_path;

// The outline of one glyph: closed figures around the origin on its baseline, y
// growing downwards, in pixels.
namespace platform {

class GlyphPath {
public:
    ~GlyphPath();
    GlyphPath(const GlyphPath&) = delete;
    GlyphPath& operator=(const GlyphPath&) = delete;

private:
    friend class Canvas;
    friend class FontFace;
    explicit GlyphPath(cairo_path* path) : m_path(path) {}

    cairo_path* m_path;
};

} // namespace platform
