#pragma once
#include <algorithm>

#include "editors/dialog/DialogMeasure.h"

// Sizes from character counts, so that the dialog view's geometry is exact and
// needs no fonts: a character is 7 pixels wide, a line 13 high; a block wraps each
// line to the width.
class DialogMeasureFixed : public DialogMeasure {
public:
    static constexpr int kCharWidth = 7;
    static constexpr int kLineHeight = 13;

    VEC2 MeasureLine(const char16_t* text, int, int) override {
        int length = 0;
        while (text && text[length])
            length++;
        return VEC2{length * kCharWidth, kLineHeight};
    }
    VEC2 MeasureBlock(const char16_t* text, int width, int) override {
        const int perLine = std::max(1, width / kCharWidth);
        int lines = 0, widest = 0, run = 0;
        for (const char16_t* at = text;; at++) {
            if (at && *at && *at != u'\n') {
                run++;
                continue;
            }
            lines += std::max(1, (run + perLine - 1) / perLine);
            widest = std::max(widest, std::min(run, perLine));
            run = 0;
            if (!at || !*at) break;
        }
        return VEC2{widest * kCharWidth, lines * kLineHeight};
    }
};
