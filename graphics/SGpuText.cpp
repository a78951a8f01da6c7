/*
 * Draws and measures text with the current font. Narrow and masked strings end in DrawTextW, which
 * sets the alignment, has the font prepare a layout and draws it. Single glyphs are drawn as
 * outline paths instead, and formatted text is wrapped, split into columns and drawn one column at
 * a time. Drawing needs both a canvas and a font with a text format, while measuring needs only
 * the font.
 */
#include <cmath>
#include <string>

#include "core/text/SUniString.h"
#include "graphics/SFont.h"
#include "graphics/SGpu.h"
#include "graphics/TextColumns.h"
#include "platform/GlyphPath.h"

namespace {

constexpr char16_t kBullet = u'\u2022';
constexpr uint32_t kGlyphOutline = 0x000000;
constexpr uint32_t kGlyphFill = 0xFFFFFF;
constexpr uint32_t kFormattedTextColor = 0x808080;
constexpr int kJustify = 3;
constexpr int kColumnGapChars = 3;
// The right edge of centred columns keeps this distance from the limit.
constexpr int kLimitMargin = 2;

int RoundUp(float value) {
    return int(std::ceil(value));
}

} // namespace

platform::TextLayout* SGpu::PrepareText(const char16_t* text, int length, const REC2& rect) {
    if (!m_canvas || !font) return nullptr;
    return font->PrepareLayout(text, length, float(rect.w), float(rect.h));
}

bool SGpu::DrawText(const char* text, const REC2& rect, uint32_t color, int flags, int length) {
    if (!text || !*text || length == 0) return false;
    SUniString wide(text);
    // The length is passed on unchanged, so it counts UTF-16 units of the converted text, not
    // bytes of the one given.
    return DrawTextW(wide.GetBuffer(), rect, color, flags, length);
}

bool SGpu::DrawTextW(const char16_t* text, const REC2& rect, uint32_t color, int flags,
                     int length) {
    if (!m_canvas || !font || !font->textFormat || !text || !*text) return false;
    // The alignment is set first because the layout is prepared from the font afterwards.
    font->SetAlign(flags);
    platform::TextLayout* layout = PrepareText(text, length, rect);
    if (!layout) return false;
    GetBrush(color)->DrawText(*layout, float(rect.x), float(rect.y),
                              /*clip=*/!(flags & SFont::kNoClip));
    return true;
}

void SGpu::DrawMaskedText(const REC2& rect, uint32_t color, int flags, int count) {
    // A negative count would become a huge size_t. Zero makes an empty string, which DrawTextW
    // turns away.
    if (count < 0) return;
    std::u16string bullets(size_t(count), kBullet);
    DrawTextW(bullets.c_str(), rect, color, flags, count);
}

// Draws the first UTF-16 unit of the text only; the rest is ignored.
bool SGpu::DrawGlyph(const char16_t* text, int x, int y, int outlineWidth) {
    if (!m_canvas || !font || !font->textFormat || !text || !*text) return false;
    std::unique_ptr<platform::FontFace> face = font->CreateFontFace();
    if (!face) return false;
    std::unique_ptr<platform::GlyphPath> outline =
        face->GetGlyphOutline(face->GetGlyphIndex(text[0]), font->size);
    if (!outline) return false;
    // Glyph outlines are placed on the baseline, so y moves down by it, rounded to whole pixels:
    // 12.4 gives 12 and 12.5 gives 13.
    PushTranslate(x, y + int(std::floor(font->baseline + 0.5f)));
    if (outlineWidth > 0) {
        // Twice, the first one pixel right and down: a shadow-like edge.
        PushTranslate(1, 1);
        GetBrush(kGlyphOutline)->DrawGlyph(*outline, float(outlineWidth), m_outlineStroke);
        // Takes back the one-pixel shift only; the move to the baseline stays until the fill is
        // done.
        PopTransform(1);
        GetBrush(kGlyphOutline)->DrawGlyph(*outline, float(outlineWidth), m_outlineStroke);
    }
    // Filled last, so the fill covers the part of the strokes inside the glyph.
    GetBrush(kGlyphFill)->FillGlyph(*outline);
    PopTransform(1);
    return true;
}

REC2 SGpu::DrawFormattedText(const char* text, const REC2& box, const REC2* limit) {
    if (!m_canvas || !font || !font->textFormat || !text || !*text) return {};
    const float charWidth = font->averageCharWidth;
    const TEXT_COLUMNS columns = GetTextColumns(box.w, charWidth);
    const int columnWidth = RoundUp(float(columns.charsPerLine) * charWidth);
    const int gap = RoundUp(kColumnGapChars * charWidth);

    SString wrapped = PrepareColumnText(text);
    wrapped.WrapText(kJustify, columns.charsPerLine, /*padRight=*/true);
    // Done after wrapping, so that the wrapper does not meet these places as spaces.
    wrapped.ReplaceChar(kGluePlaceholder, ' ');
    const int lines = GetLinesPerColumn(CountTextLines(wrapped), columns.count);
    const int height = RoundUp(float(lines) * font->lineHeight);

    // The text stands on the bottom of the box: y = 100, h = 300 and a height of 120 give 280.
    const int top = box.y + box.h - height;
    // Gaps lie only between columns, hence the one taken off: 2 columns of 40 characters are 2 *
    // 43 - 3 = 83 wide.
    const int blockWidth =
        RoundUp(float(columns.count * (columns.charsPerLine + kColumnGapChars) - kColumnGapChars) *
                charWidth);
    REC2 result{box.x + (box.w - blockWidth) / 2, top, box.w, height};
    if (limit && result.x < limit->x) {
        // Only the columns that hold text are centred in the visible part.
        int used = 0, at = 0, next = 0;
        bool ended = false;
        // The same walk as the drawing loop below: each column starts where the last one stopped,
        // and the first empty one ends the count.
        for (int k = 0; k < columns.count; k++, at = next) {
            if (k > 0) used += gap;
            if (wrapped.GetLines(at, next, ended, lines).IsEmpty()) break;
            used += columnWidth;
        }
        int right = std::min(result.x + box.w, limit->x + limit->w);
        // With a visible part from 100 to 500 and 398 used, x is 300 - 199 = 101. The right edge,
        // 499, is past 498, so x becomes 100.
        result.x = (limit->x + right) / 2 - used / 2;
        if (result.x + used > right - kLimitMargin) result.x = right - used - kLimitMargin;
        result.w = used;
    }

    // The format keeps these flags; the font's record of them does not change.
    font->textFormat->SetParagraph(ToTextParagraph(0));
    platform::Canvas* canvas = GetBrush(kFormattedTextColor);
    // The walk starts again from the beginning of the text, since the measuring one had its own
    // positions.
    int x = result.x, at = 0, next = 0;
    bool ended = false;
    for (int k = 0; k < columns.count; k++, at = next, x += columnWidth + gap) {
        SUniString column(wrapped.GetLines(at, next, ended, lines).GetText());
        platform::TextLayout* layout = font->PrepareLayout(
            column.GetBuffer(), -1, float(columnWidth), float(box.y + box.h - top));
        if (layout) canvas->DrawText(*layout, float(x), float(top), /*clip=*/false);
    }
    return result;
}

// Without a font both measuring methods give an empty rectangle.
REC2 SGpu::MeasureTextBox(const char* text, const REC2& box, int flags, int length) {
    return font ? font->MeasureTextBox(text, box, flags, length) : REC2{};
}

REC2 SGpu::MeasureText(const char16_t* text, const REC2& box) {
    return font ? font->MeasureTextBoxW(text, box, SFont::kWordWrap, -1) : REC2{};
}
