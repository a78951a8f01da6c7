/*
 * Answers both of the dialog view's text measures through one call to the font, differing only in
 * the word-wrap flag.
 */
#include "editors/dialog/DialogFontMeasure.h"

#include "core/base/REC2.h"
#include "graphics/SFont.h"

VEC2 DialogFontMeasure::MeasureLine(const char16_t* text, int width, int height) {
    return Measure(text, width, height, 0);
}

VEC2 DialogFontMeasure::MeasureBlock(const char16_t* text, int width, int height) {
    return Measure(text, width, height, SFont::kWordWrap);
}

VEC2 DialogFontMeasure::Measure(const char16_t* text, int width, int height, int flags) {
    // Without a font or a text the size is zero.
    if (!m_font || !text) return VEC2{0, 0};
    REC2 box;
    box.Set(0, 0, width, height);
    const REC2 taken = m_font->MeasureTextBoxW(text, box, flags, -1);
    return VEC2{taken.w, taken.h};
}
