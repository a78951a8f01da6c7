#pragma once
#include <algorithm>

#include "graph/base/GraphMeasure.h"

// Sizes from character counts, so that fuzz runs need no fonts.
class GraphMeasureFixed : public GraphMeasure {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kLineHeight = 13;
    VEC2 MeasureText(const SString& text) override {
        return VEC2{text.GetLength() * kCharWidth, kLineHeight};
    }
    REC2 MeasureTextBlock(const SString& text, int width, int) override {
        REC2 block;
        int lines = 1 + text.GetLength() * kCharWidth / std::max(1, width);
        return block.Set(0, 0, std::min(width, text.GetLength() * kCharWidth), lines * kLineHeight);
    }
};
