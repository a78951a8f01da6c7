/*
 * Checks a font's family and size and keeps them with a matching pango description, which the
 * format owns and frees.
 */
#include "platform/TextFormat.h"

#include <pango/pango.h>

namespace platform {

std::unique_ptr<TextFormat> TextFormat::Create(const char* family, float size, int weight,
                                               bool italic) {
    // Written as a negated range so that a NaN size, which fails both comparisons, is refused too.
    if (!family || !*family || !(size > 0 && size <= kMaxTextSize)) return nullptr;
    return std::unique_ptr<TextFormat>(new TextFormat(family, size, weight, italic));
}

TextFormat::TextFormat(const char* family, float size, int weight, bool italic)
    : m_family(family), m_size(size), m_weight(weight), m_italic(italic),
      m_description(pango_font_description_new()) {
    pango_font_description_set_family(m_description, family);
    // An absolute size is in pixels rather than points: 12 becomes 12288 units, and kMaxTextSize
    // still fits an int.
    pango_font_description_set_absolute_size(m_description, double(size) * PANGO_SCALE);
    pango_font_description_set_weight(m_description, PangoWeight(weight));
    pango_font_description_set_style(m_description,
                                     italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(m_description, PANGO_STRETCH_NORMAL);
}

TextFormat::~TextFormat() {
    pango_font_description_free(m_description);
}

} // namespace platform
