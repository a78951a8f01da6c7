#pragma once
#include "core/base/REC2.h"
#include "core/base/VEC2.h"
#include "core/text/SString.h"

// How a graph view measures the texts its boxes lay out with. A view measures
// with its text font unless it is given another measure (tests give fixed sizes).
class GraphMeasure {
public:
    virtual ~GraphMeasure() = default;
    // One line, unbounded: width and height in pixels.
    virtual VEC2 MeasureText(const SString& text) = 0;
    // The text word-wrapped in a box of the size, from its top-left corner: the
    // rectangle the block takes.
    virtual REC2 MeasureTextBlock(const SString& text, int width, int height) = 0;
};
