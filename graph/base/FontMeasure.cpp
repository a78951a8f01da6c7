/*
 * Answers both measuring calls from the caller's font, setting a block's box at the origin with
 * word wrap.
 */
#include "graph/base/FontMeasure.h"

#include "graphics/SFont.h"

VEC2 FontMeasure::MeasureText(const SString& text) {
    return m_font->MeasureText(text.GetText(), -1);
}

REC2 FontMeasure::MeasureTextBlock(const SString& text, int width, int height) {
    REC2 box;
    box.Set(0, 0, width, height);
    return m_font->MeasureTextBox(text.GetText(), box, SFont::kWordWrap, -1);
}
