/*
 * Loads one pango font for a text format and reads metrics and outlines from it through HarfBuzz
 * and cairo. Create settles the family name first, then loads the font and hands its reference to
 * the new FontFace, whose constructor reads the metrics once. Glyph numbers from GetGlyphIndex are
 * what GetGlyphOutline takes, and the outline leaves as a GlyphPath that owns its cairo path.
 */
#include "platform/FontFace.h"

#include <hb.h>
#include <pango/pangocairo.h>

#include "platform/Fonts.h"
#include "platform/GlyphPath.h"
#include "platform/TextContext.h"

namespace platform {
namespace {

// The design metrics of the font's face: a font at the scale of its own units.
FONTMETRICS ReadMetrics(PangoFont* font) {
    FONTMETRICS metrics;
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    // A new HarfBuzz font starts at a scale of the face's units per em, so its extents come out in
    // design units whatever size the pango font has.
    hb_font_t* design = hb_font_create(face);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(design, &extents);
    hb_font_destroy(design);
    metrics.designUnitsPerEm = int(hb_face_get_upem(face));
    metrics.ascent = extents.ascender;
    // HarfBuzz gives the descender as negative below the baseline: -480 becomes a descent of 480.
    metrics.descent = -extents.descender;
    metrics.lineGap = extents.line_gap;
    PangoFontFace* pangoFace = pango_font_get_face(font);
    PangoFontFamily* family = pangoFace ? pango_font_face_get_family(pangoFace) : nullptr;
    metrics.monospaced = family && pango_font_family_is_monospace(family);
    return metrics;
}

} // namespace

std::unique_ptr<FontFace> FontFace::Create(const TextFormat& format) {
    // Checked before loading because pango would put another font in place of an unknown family
    // instead of failing.
    std::string family = ResolveFontFamily(format.GetFamily().c_str());
    if (family.empty()) return nullptr;
    PangoContext* context = GetThreadTextContext();
    // The family is replaced in a copy, which leaves the caller's format as it was.
    PangoFontDescription* description = pango_font_description_copy(format.GetDescription());
    pango_font_description_set_family(description, family.c_str());
    PangoFont* font =
        pango_font_map_load_font(pango_context_get_font_map(context), context, description);
    pango_font_description_free(description);
    if (!font) return nullptr;
    return std::unique_ptr<FontFace>(new FontFace(font));
}

FontFace::FontFace(PangoFont* font) : m_font(font), m_metrics(ReadMetrics(font)) {}

FontFace::~FontFace() {
    g_object_unref(m_font);
}

std::uint32_t FontFace::GetGlyphIndex(char32_t character) const {
    hb_codepoint_t glyph = 0;
    // This looks up the character map only; no shaping takes place, so ligatures and contextual
    // forms do not appear.
    if (!hb_font_get_nominal_glyph(pango_font_get_hb_font(m_font), character, &glyph)) return 0;
    return glyph;
}

std::unique_ptr<GlyphPath> FontFace::GetGlyphOutline(std::uint32_t glyph, float size) const {
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(m_font));
    // Written as a negated range so that a NaN size is refused too.
    if (!scaled || !(size > 0 && size <= kMaxTextSize)) return nullptr;
    cairo_matrix_t fontMatrix, identity;
    // With this font matrix and an identity transform, one em is size pixels. Hinting is turned
    // off below so that the outline keeps its proportions at every size.
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* sized = cairo_scaled_font_create(cairo_scaled_font_get_font_face(scaled),
                                                          &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);

    // Cairo needs a surface to make a context; only the path is built, nothing is drawn, so one
    // pixel is enough.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cairo = cairo_create(scratch);
    cairo_set_scaled_font(cairo, sized);
    cairo_glyph_t outline{glyph, 0, 0};
    cairo_glyph_path(cairo, &outline, 1);
    cairo_path_t* path = cairo_copy_path(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(scratch);
    cairo_scaled_font_destroy(sized);
    // A blank glyph such as a space gives a path without data. Cairo reports a failed copy through
    // the status, and that path has to be destroyed as well.
    if (path->status != CAIRO_STATUS_SUCCESS || path->num_data == 0) {
        cairo_path_destroy(path);
        return nullptr;
    }
    return std::unique_ptr<GlyphPath>(new GlyphPath(path));
}

} // namespace platform
