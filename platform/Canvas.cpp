/*
 * Draws shapes, text and bitmaps through one cairo context onto an ARGB32 image in memory. The
 * shape methods build a path with an Add method and hand it to StrokePath or FillPath, which use
 * it up or drop it. Colour and transform are held in members and sent to cairo from there, so they
 * outlast the save and restore pairs around clips. While the transform cannot be inverted, cairo
 * keeps an older matrix and m_degenerate makes the drawing methods, though not Clear, do nothing.
 */
#include "platform/Canvas.h"

#include <algorithm>
#include <cairo.h>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/GlyphPath.h"
#include "platform/TextLayout.h"

namespace platform {
namespace {

cairo_line_cap_t ToCairo(LineCap cap) {
    switch (cap) {
    case LineCap::Square:
        return CAIRO_LINE_CAP_SQUARE;
    case LineCap::Round:
        return CAIRO_LINE_CAP_ROUND;
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

// The bounds of the four corners under a transform, in pixels.
void GetDeviceBounds(const float m[6], double left, double top, double right, double bottom,
                     double bounds[4]) {
    // A turned rectangle gives the upright box around it: under a quarter turn {0, 1, -1, 0, 0,
    // 0}, (0, 0, 10, 20) becomes (-20, 0, 0, 10). A NaN coordinate loses every comparison, so if
    // all are NaN the infinite starting values remain for the caller to notice.
    const double corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    bounds[0] = bounds[1] = HUGE_VAL;
    bounds[2] = bounds[3] = -HUGE_VAL;
    for (const auto& corner : corners) {
        double x = corner[0] * m[0] + corner[1] * m[2] + m[4];
        double y = corner[0] * m[1] + corner[1] * m[3] + m[5];
        bounds[0] = std::min(bounds[0], x);
        bounds[1] = std::min(bounds[1], y);
        bounds[2] = std::max(bounds[2], x);
        bounds[3] = std::max(bounds[3], y);
    }
}

// cairo stops drawing for good after a matrix it cannot invert; such a
// transform squeezes everything to nothing anyway.
bool IsInvertible(const float m[6]) {
    // In double the product of two floats cannot overflow or vanish, so very small scales still
    // count as invertible. An infinite or NaN entry makes the determinant non-finite.
    double determinant = double(m[0]) * m[3] - double(m[1]) * m[2];
    return std::isfinite(determinant) && determinant != 0 && std::isfinite(m[4]) &&
           std::isfinite(m[5]);
}

// A quarter or a whole ellipse needs radii cairo can scale by.
bool IsRadius(float radius) {
    return std::isfinite(radius) && radius > 0;
}

} // namespace

std::unique_ptr<Canvas> Canvas::Create(int width, int height) {
    // Multiplied in 64 bits, since the byte count may pass the int range it is checked against: by
    // this test alone a square fits up to 23170 a side, 2147395600 bytes.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        std::int64_t(width) * height * 4 > INT_MAX)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    std::unique_ptr<Canvas> canvas(new Canvas(surface, width, height));
    // The canvas owns both handles by now, and its destructor releases them on this return.
    if (cairo_status(canvas->m_cairo) != CAIRO_STATUS_SUCCESS) return nullptr;
    return canvas;
}

Canvas::Canvas(cairo_surface_t* surface, int width, int height)
    : m_surface(surface), m_cairo(cairo_create(surface)), m_width(width), m_height(height) {}

Canvas::~Canvas() {
    // The context holds its own reference to the surface; the second call gives up the one from
    // Create.
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

void Canvas::SetColor(float red, float green, float blue, float alpha) {
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
    m_color[3] = alpha;
}

void Canvas::Clear(float red, float green, float blue, float alpha) {
    // SOURCE replaces the pixels, alpha included, where OVER would blend a translucent colour with
    // the old picture. Only the current clip is cleared. OVER must come back afterwards because
    // strokes and fills set no operator themselves.
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(m_cairo, red, green, blue, alpha);
    cairo_paint(m_cairo);
    cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
}

void Canvas::SetTransform(float m11, float m12, float m21, float m22, float dx, float dy) {
    // Replaces the old transform instead of adding to it: x becomes m11 * x + m21 * y + dx, and y
    // becomes m12 * x + m22 * y + dy.
    const float transform[6] = {m11, m12, m21, m22, dx, dy};
    std::copy(std::begin(transform), std::end(transform), m_transform);
    ApplyTransform();
}

void Canvas::ApplyTransform() {
    m_degenerate = !IsInvertible(m_transform);
    if (m_degenerate) return;
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m_transform[0], m_transform[1], m_transform[2], m_transform[3],
                      m_transform[4], m_transform[5]);
    cairo_set_matrix(m_cairo, &matrix);
}

void Canvas::PushClip(float left, float top, float right, float bottom) {
    double bounds[4];
    GetDeviceBounds(m_transform, left, top, right, bottom, bounds);
    // Opposite infinities add up to NaN, so the sum exposes any bound that is not finite. The clip
    // is then empty, and nothing shows until the matching PopClip.
    if (!std::isfinite(bounds[0] + bounds[1] + bounds[2] + bounds[3]))
        bounds[0] = bounds[1] = bounds[2] = bounds[3] = 0;
    // The clip is set in device pixels, so it stays put when the transform changes later. It can
    // only narrow the clip already there, and the save lets PopClip undo it.
    cairo_save(m_cairo);
    cairo_identity_matrix(m_cairo);
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, bounds[0], bounds[1], bounds[2] - bounds[0], bounds[3] - bounds[1]);
    cairo_clip(m_cairo);
    ApplyTransform();
    m_clips++;
}

void Canvas::PopClip() {
    // A restore without a save would put the context into a lasting error state.
    if (m_clips == 0) return;
    m_clips--;
    // The saved state holds the transform of the push; the current one stays.
    cairo_restore(m_cairo);
    ApplyTransform();
}

void Canvas::ApplyColor() {
    cairo_set_source_rgba(m_cairo, m_color[0], m_color[1], m_color[2], m_color[3]);
}

void Canvas::StrokePath(float width, const STROKESTYLE& stroke) {
    if (m_degenerate) {
        cairo_new_path(m_cairo);
        return;
    }
    ApplyColor();
    cairo_set_line_width(m_cairo, width);
    bool dashed = stroke.dashStyle != DashStyle::Solid;
    // cairo has one cap setting for both ends of a line and for every dash.
    cairo_set_line_cap(m_cairo, ToCairo(dashed ? stroke.dashCap : stroke.startCap));
    cairo_set_line_join(m_cairo, stroke.lineJoin == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND
                                                                    : CAIRO_LINE_JOIN_MITER);
    // cairo measures a miter against the whole width.
    cairo_set_miter_limit(m_cairo, stroke.miterLimit / 2);
    // Dash lengths are multiples of the line width. At width 3, Dot gives {0, 6}: with round caps,
    // dots 3 across with gaps of 3. A custom {2, 1} gives {6, 3}.
    std::vector<double> dashes;
    if (stroke.dashStyle == DashStyle::Dot)
        dashes = {0.0, 2.0 * width};
    else if (stroke.dashStyle == DashStyle::Custom)
        for (float dash : stroke.dashes)
            dashes.push_back(double(dash) * width);
    // A negative or NaN length makes the period infinite, so the whole pattern is dropped.
    double period = 0;
    for (double dash : dashes)
        period += dash >= 0 ? dash : HUGE_VAL;
    // cairo refuses a pattern without length; a stroke that thin shows nothing.
    if (!std::isfinite(period) || period <= 0) dashes.clear();
    // Called even without dashes: a count of 0 turns off the pattern an earlier stroke left in the
    // context.
    cairo_set_dash(m_cairo, dashes.data(), int(dashes.size()), 0);
    cairo_stroke(m_cairo);
}

void Canvas::FillPath(bool evenOdd) {
    if (m_degenerate) {
        cairo_new_path(m_cairo);
        return;
    }
    ApplyColor();
    cairo_set_fill_rule(m_cairo, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cairo);
}

void Canvas::AddRect(float left, float top, float right, float bottom) {
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, left, top, right - left, bottom - top);
}

void Canvas::AddRoundRect(float left, float top, float right, float bottom, float radiusX,
                          float radiusY) {
    // Radii stop at half a side: a 10 by 4 box with radii of 5 gets 5 and 2, a full ellipse. A NaN
    // radius passes through min and ends as a plain rectangle.
    radiusX = std::min(radiusX, std::abs(right - left) / 2);
    radiusY = std::min(radiusY, std::abs(bottom - top) / 2);
    if (!IsRadius(radiusX) || !IsRadius(radiusY)) {
        AddRect(left, top, right, bottom);
        return;
    }
    // Each corner a quarter ellipse, clockwise from the top right.
    const double centres[4][2] = {{right - radiusX, top + radiusY},
                                  {right - radiusX, bottom - radiusY},
                                  {left + radiusX, bottom - radiusY},
                                  {left + radiusX, top + radiusY}};
    // cairo_arc draws a line from the current point to its start, which makes the straight sides,
    // so the corners must follow each other in order.
    cairo_new_path(m_cairo);
    for (int corner = 0; corner < 4; corner++)
        AddArc(centres[corner][0], centres[corner][1], radiusX, radiusY, (corner - 1) * M_PI / 2,
               corner * M_PI / 2);
    cairo_close_path(m_cairo);
}

void Canvas::AddArc(double x, double y, float radiusX, float radiusY, double from, double to) {
    // Scales a unit circle into an ellipse. The path survives the restore, while the scale does
    // not, so a later stroke keeps an even width. A zero radius would break the context; callers
    // check with IsRadius first.
    cairo_save(m_cairo);
    cairo_translate(m_cairo, x, y);
    cairo_scale(m_cairo, radiusX, radiusY);
    cairo_arc(m_cairo, 0, 0, 1, from, to);
    cairo_restore(m_cairo);
}

void Canvas::AddEllipse(POINTF centre, float radiusX, float radiusY) {
    cairo_new_path(m_cairo);
    // Leaves the path empty, so the stroke or fill that follows draws nothing.
    if (!IsRadius(radiusX) || !IsRadius(radiusY)) return;
    AddArc(centre.x, centre.y, radiusX, radiusY, 0, 2 * M_PI);
    cairo_close_path(m_cairo);
}

void Canvas::AddPolygon(const POINTF* points, int count) {
    cairo_new_path(m_cairo);
    // With no current point, the first cairo_line_to acts as a move.
    for (int i = 0; i < count; i++)
        cairo_line_to(m_cairo, points[i].x, points[i].y);
    cairo_close_path(m_cairo);
}

void Canvas::AddGlyph(const GlyphPath& glyph) {
    cairo_new_path(m_cairo);
    cairo_append_path(m_cairo, glyph.m_path);
}

void Canvas::DrawLine(POINTF from, POINTF to, float width, const STROKESTYLE& stroke) {
    cairo_new_path(m_cairo);
    cairo_move_to(m_cairo, from.x, from.y);
    cairo_line_to(m_cairo, to.x, to.y);
    StrokePath(width, stroke);
}

void Canvas::DrawRect(float left, float top, float right, float bottom, float width,
                      const STROKESTYLE& stroke) {
    AddRect(left, top, right, bottom);
    StrokePath(width, stroke);
}

void Canvas::DrawRoundRect(float left, float top, float right, float bottom, float radiusX,
                           float radiusY, float width, const STROKESTYLE& stroke) {
    AddRoundRect(left, top, right, bottom, radiusX, radiusY);
    StrokePath(width, stroke);
}

void Canvas::DrawPolygon(const POINTF* points, int count, float width, const STROKESTYLE& stroke) {
    if (count < 2) return;
    AddPolygon(points, count);
    StrokePath(width, stroke);
}

void Canvas::DrawEllipse(POINTF centre, float radiusX, float radiusY, float width,
                         const STROKESTYLE& stroke) {
    AddEllipse(centre, radiusX, radiusY);
    StrokePath(width, stroke);
}

void Canvas::DrawGlyph(const GlyphPath& glyph, float width, const STROKESTYLE& stroke) {
    AddGlyph(glyph);
    StrokePath(width, stroke);
}

void Canvas::FillRect(float left, float top, float right, float bottom) {
    AddRect(left, top, right, bottom);
    FillPath(/*evenOdd=*/false);
}

void Canvas::FillRoundRect(float left, float top, float right, float bottom, float radiusX,
                           float radiusY) {
    AddRoundRect(left, top, right, bottom, radiusX, radiusY);
    FillPath(/*evenOdd=*/false);
}

void Canvas::FillPolygon(const POINTF* points, int count) {
    if (count < 2) return;
    AddPolygon(points, count);
    // Even-odd leaves areas covered twice empty, such as the middle of a five-pointed star drawn
    // in one line.
    FillPath(/*evenOdd=*/true);
}

void Canvas::FillEllipse(POINTF centre, float radiusX, float radiusY) {
    AddEllipse(centre, radiusX, radiusY);
    FillPath(/*evenOdd=*/false);
}

void Canvas::FillGlyph(const GlyphPath& glyph) {
    AddGlyph(glyph);
    FillPath(/*evenOdd=*/false);
}

void Canvas::DrawText(TextLayout& layout, float x, float y, bool clip) {
    if (m_degenerate) return;
    // The restore removes the box clip and the colour set here. Unlike PushClip's, this clip turns
    // with the transform.
    cairo_save(m_cairo);
    if (clip) {
        cairo_new_path(m_cairo);
        cairo_rectangle(m_cairo, x, y, layout.GetBoxWidth(), layout.GetBoxHeight());
        cairo_clip(m_cairo);
    }
    ApplyColor();
    layout.Draw(m_cairo, x, y);
    cairo_restore(m_cairo);
}

void Canvas::DrawBitmap(const Bitmap& bitmap, int x, int y, int width, int height, float opacity,
                        bool additive) {
    if (m_degenerate) return;
    // x and y choose the block inside the bitmap; its place on the canvas comes from the transform
    // alone.
    bitmap.Paint(m_cairo, x, y, width, height, opacity, additive);
}

const std::uint8_t* Canvas::GetPixels() {
    // Drawing cairo still holds back must reach memory before the bytes are read. The pointer
    // belongs to the surface and ends with the canvas.
    cairo_surface_flush(m_surface);
    return cairo_image_surface_get_data(m_surface);
}

int Canvas::GetStride() const {
    return cairo_image_surface_get_stride(m_surface);
}

} // namespace platform
