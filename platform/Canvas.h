#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct _cairo;
struct _cairo_surface;

// A picture in memory that shapes and text are drawn into: premultiplied B, G, R,
// A bytes (cairo's ARGB32 on a little-endian machine), transparent when made. One
// colour, the brush, fills and strokes everything; a transform maps the
// coordinates given to pixels, and pushed clips limit what is drawn. A canvas is
// used by one thread at a time.
namespace platform {

class Bitmap;
class GlyphPath;
class TextLayout;

enum class LineCap { Flat, Square, Round };
enum class LineJoin { Miter, Round };
enum class DashStyle { Solid, Dot, Custom };

// How a stroke ends, joins and breaks into dashes. Lengths are in stroke widths.
// Dot strokes are dashes of length 0 two widths apart. Ends and dashes share one
// cap here: a dashed stroke takes its dash cap, a solid one its start cap.
struct STROKESTYLE {
    LineCap startCap = LineCap::Flat;
    LineCap endCap = LineCap::Flat;
    LineCap dashCap = LineCap::Flat;
    LineJoin lineJoin = LineJoin::Miter;
    // The longest miter, over half the stroke width; longer ones are bevelled.
    float miterLimit = 10;
    DashStyle dashStyle = DashStyle::Solid;
    std::vector<float> dashes; // Custom: on, off, on, ...
};

struct POINTF {
    float x = 0;
    float y = 0;
};

class Canvas {
public:
    static constexpr int kMaxSide = 32767;

    // A transparent picture; null for a side below 1 or above kMaxSide, for
    // pixels whose bytes do not fit a 32-bit count, or when the memory cannot be
    // had.
    static std::unique_ptr<Canvas> Create(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The brush, straight (not premultiplied) components from 0 to 1.
    void SetColor(float red, float green, float blue, float alpha);
    // Replaces every pixel inside the clips by a colour, transparent ones too.
    void Clear(float red, float green, float blue, float alpha);

    // x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
    void SetTransform(float m11, float m12, float m21, float m22, float dx, float dy);
    // Clips to the pixel-aligned bounds of the rectangle under the current
    // transform; fractional edges cover their pixels in part.
    void PushClip(float left, float top, float right, float bottom);
    void PopClip();

    // Outlines with the brush; width is the stroke width in the transformed
    // coordinates.
    void DrawLine(POINTF from, POINTF to, float width, const STROKESTYLE& stroke);
    void DrawRect(float left, float top, float right, float bottom, float width,
                  const STROKESTYLE& stroke);
    // The radii are cut to half the rectangle's sides.
    void DrawRoundRect(float left, float top, float right, float bottom, float radiusX,
                       float radiusY, float width, const STROKESTYLE& stroke);
    // Closed through the points.
    void DrawPolygon(const POINTF* points, int count, float width, const STROKESTYLE& stroke);
    void DrawEllipse(POINTF centre, float radiusX, float radiusY, float width,
                     const STROKESTYLE& stroke);
    // The glyph's origin at (0, 0).
    void DrawGlyph(const GlyphPath& glyph, float width, const STROKESTYLE& stroke);

    // Fills with the brush.
    void FillRect(float left, float top, float right, float bottom);
    void FillRoundRect(float left, float top, float right, float bottom, float radiusX,
                       float radiusY);
    // Even-odd: where the outline crosses itself, alternate areas stay empty.
    void FillPolygon(const POINTF* points, int count);
    void FillEllipse(POINTF centre, float radiusX, float radiusY);
    void FillGlyph(const GlyphPath& glyph);

    // Draws the layout with the top-left corner of its box at (x, y), clipped
    // to the box when asked.
    void DrawText(TextLayout& layout, float x, float y, bool clip);

    // The block (x, y, width, height) of the bitmap with its top-left corner at
    // the transform's origin, at the opacity, over or added to what is there.
    void DrawBitmap(const Bitmap& bitmap, int x, int y, int width, int height, float opacity,
                    bool additive);

    // The pixels, rows of GetStride() bytes, with everything drawn so far.
    const std::uint8_t* GetPixels();
    int GetStride() const;

private:
    Canvas(_cairo_surface* surface, int width, int height);
    void ApplyTransform();
    void ApplyColor();
    // Paint the current path with the brush and empty it.
    void StrokePath(float width, const STROKESTYLE& stroke);
    void FillPath(bool evenOdd);
    // Each makes the current path.
    void AddRect(float left, float top, float right, float bottom);
    void AddRoundRect(float left, float top, float right, float bottom, float radiusX,
                      float radiusY);
    void AddEllipse(POINTF centre, float radiusX, float radiusY);
    void AddPolygon(const POINTF* points, int count);
    void AddGlyph(const GlyphPath& glyph);
    // Adds an elliptic arc between two angles, in radians clockwise from the x axis.
    void AddArc(double x, double y, float radiusX, float radiusY, double from, double to);

    _cairo_surface* m_surface = nullptr;
    _cairo* m_cairo = nullptr;
    int m_width = 0;
    int m_height = 0;
    float m_color[4] = {0, 0, 0, 1};
    float m_transform[6] = {1, 0, 0, 1, 0, 0};
    int m_clips = 0;
    // The transform squeezes everything to nothing: nothing is drawn.
    bool m_degenerate = false;
};

} // namespace platform
