#pragma once
#include "core/base/VEC2.h"

// How the dialog view measures the texts of its boxes. The view measures with
// its font unless it is given another measure (tests give fixed sizes).
class DialogMeasure {
public:
    virtual ~DialogMeasure() = default;
    // One line, not wrapped, in a box of the size: width and height in pixels.
    virtual VEC2 MeasureLine(const char16_t* text, int width, int height) = 0;
    // Word-wrapped in a box of the size.
    virtual VEC2 MeasureBlock(const char16_t* text, int width, int height) = 0;
};
