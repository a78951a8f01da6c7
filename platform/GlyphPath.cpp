/*
 * Frees the cairo path that a GlyphPath owns.
 */
#include "platform/GlyphPath.h"

#include <cairo.h>

namespace platform {

GlyphPath::~GlyphPath() {
    cairo_path_destroy(m_path);
}

} // namespace platform
