#pragma once
#include "editors/dialog/DialogMeasure.h"
#include "graphics/Forward.h"

// Measures with a font the caller keeps; nothing measures without one.
class DialogFontMeasure : public DialogMeasure {
public:
    explicit DialogFontMeasure(SFont* font) : m_font(font) {}
    void SetFont(SFont* font) { m_font = font; }
    VEC2 MeasureLine(const char16_t* text, int width, int height) override;
    VEC2 MeasureBlock(const char16_t* text, int width, int height) override;

private:
    VEC2 Measure(const char16_t* text, int width, int height, int flags);

    SFont* m_font; // not owned
};
