/*
 * Breaks text into lines with pango, then aligns them in the box itself. Setters only record what
 * changed; GetMetrics and Draw both go through Place, which calls LayOut and then works out the
 * positions afresh. LayOut keeps its lines until the text, the wrapping width, the justification
 * or the thread's fonts change, so a new box height or alignment alone costs no new line breaking.
 */
#include "platform/TextLayout.h"

#include <algorithm>
#include <pango/pangocairo.h>

#include "platform/CodePage.h"
#include "platform/TextContext.h"

namespace platform {
namespace {

float ToPixels(int units) {
    return float(units) / PANGO_SCALE;
}

bool IsBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

} // namespace

TextLayout::TextLayout(const TextFormat& format)
    : m_context(GetThreadTextContext()), m_layout(pango_layout_new(m_context)),
      m_generation(GetThreadTextGeneration()), m_paragraph(format.GetParagraph()) {
    // The layout may outlive its thread's own reference. Holding one here also keeps the address
    // from being reused, which the comparison in IsOwnThread depends on.
    g_object_ref(m_context);
    pango_layout_set_font_description(m_layout, format.GetDescription());
    pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
    // Pango stays at the left because Place shifts the lines.
    pango_layout_set_alignment(m_layout, PANGO_ALIGN_LEFT);
}

TextLayout::~TextLayout() {
    g_object_unref(m_layout);
    g_object_unref(m_context);
}

bool TextLayout::IsOwnThread() const {
    return GetThreadTextContext() == m_context;
}

void TextLayout::SetText(const char16_t* text, int length) {
    // A UTF-16 unit takes at most three bytes in UTF-8 (a surrogate pair takes four for its two),
    // so this has room for the whole text before it is cut to the length written.
    std::string utf8(size_t(std::max(length, 0)) * 3, '\0');
    utf8.resize(size_t(Utf16ToUtf8(text, std::max(length, 0), utf8.data())));
    if (utf8 == m_text && m_laidOut) return;
    m_text = std::move(utf8);
    pango_layout_set_text(m_layout, m_text.data(), int(m_text.size()));
    m_laidOut = false;
}

void TextLayout::SetBox(float width, float height) {
    m_boxWidth = width;
    m_boxHeight = height;
}

void TextLayout::SetParagraph(const TEXTPARAGRAPH& paragraph) {
    m_paragraph = paragraph;
}

void TextLayout::LayOut() {
    bool wrap = m_paragraph.wrap && m_boxWidth >= 0 && m_boxWidth < kUnbounded;
    // -1 turns wrapping off in pango; a box 100.5 pixels wide gives 102912 units.
    int width = wrap ? int(m_boxWidth * PANGO_SCALE) : -1;
    bool justify = wrap && m_paragraph.text == TextAlignment::Justified;
    if (pango_layout_get_width(m_layout) != width || pango_layout_get_justify(m_layout) != justify)
        m_laidOut = false;
    unsigned generation = GetThreadTextGeneration();
    // The lines hold the glyphs and widths of the fonts found earlier, so they cannot be kept
    // after a renewal.
    if (generation != m_generation) {
        m_generation = generation;
        pango_layout_context_changed(m_layout);
        m_laidOut = false;
    }
    if (m_laidOut) return;
    pango_layout_set_width(m_layout, width);
    pango_layout_set_justify(m_layout, justify);

    // The entries point to lines that belong to the layout, and go stale when it changes.
    m_lines.clear();
    PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical, own;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        pango_layout_line_get_extents(line, nullptr, &own);
        LINE placed{line, ToPixels(own.x), ToPixels(logical.width), 0,
                     ToPixels(pango_layout_iter_get_baseline(iter))};
        int end = line->start_index + line->length;
        // Trailing blanks count in the width but not in the extent: for "ab  " the end moves from
        // 4 back to 2. A line of blanks alone keeps an extent of 0.
        while (end > line->start_index && IsBlank(m_text[size_t(end - 1)]))
            end--;
        int* ranges = nullptr;
        int count = 0;
        if (end > line->start_index)
            pango_layout_line_get_x_ranges(line, line->start_index, end, &ranges, &count);
        for (int i = 0; i < count; i++)
            placed.extent = std::max(placed.extent, ToPixels(ranges[2 * i + 1] - logical.x));
        g_free(ranges);
        m_lines.push_back(placed);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);

    PangoRectangle logical;
    pango_layout_get_extents(m_layout, nullptr, &logical);
    m_height = ToPixels(logical.height);
    m_laidOut = true;
}

void TextLayout::Place() {
    LayOut();
    m_metrics = {};
    m_metrics.lineCount = int(m_lines.size());
    m_metrics.height = m_height;
    m_lefts.resize(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); i++) {
        const LINE& line = m_lines[i];
        // In a box of 200, an extent of 50 gives 150 for trailing and 75 for centred text; an
        // extent of 260 gives -60 and -30, so the line sticks out. Leading and justified lines
        // stay at 0.
        float left = 0;
        if (m_paragraph.text == TextAlignment::Trailing)
            left = m_boxWidth - line.extent;
        else if (m_paragraph.text == TextAlignment::Center)
            left = (m_boxWidth - line.extent) / 2;
        m_lefts[i] = left;
        // The first line sets the value outright; a minimum against the initial 0 would hide that
        // all lines start further right.
        m_metrics.left = i == 0 ? left : std::min(m_metrics.left, left);
        m_metrics.width = std::max(m_metrics.width, line.extent);
        m_metrics.widthIncludingTrailingWhitespace =
            std::max(m_metrics.widthIncludingTrailingWhitespace, line.width);
    }
    if (m_paragraph.paragraph == ParagraphAlignment::Center)
        m_metrics.top = (m_boxHeight - m_height) / 2;
    else if (m_paragraph.paragraph == ParagraphAlignment::Far)
        m_metrics.top = m_boxHeight - m_height;
}

TEXTMETRICS TextLayout::GetMetrics() {
    Place();
    return m_metrics;
}

void TextLayout::Draw(cairo_t* cairo, float x, float y) {
    Place();
    for (size_t i = 0; i < m_lines.size(); i++) {
        const LINE& line = m_lines[i];
        // Pango draws from the left end of the baseline, so the line's own starting offset is
        // taken off to put its edge at the computed left.
        cairo_move_to(cairo, x + m_lefts[i] - line.origin, y + m_metrics.top + line.baseline);
        pango_cairo_show_layout_line(cairo, line.line);
    }
}

} // namespace platform
