#pragma once
#include "graph/base/GraphMeasure.h"
#include "graphics/Forward.h"

// Measures with a font the caller keeps.
class FontMeasure : public GraphMeasure {
public:
    explicit FontMeasure(SFont* font) : m_font(font) {}
    VEC2 MeasureText(const SString& text) override;
    REC2 MeasureTextBlock(const SString& text, int width, int height) override;

private:
    SFont* m_font; // not owned
};
