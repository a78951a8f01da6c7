#pragma once
#include "core/base/REC2.h"
#include "core/text/SString.h"

// A rectangle of the texture packer: its size first, then where it was placed.
struct RECT_XYWHR {
    int w = 0;
    int h = 0;
    int x = 0;
    int y = 0;
    bool rotated = false;
    // Drawn mirrored left-right; the packer leaves it alone.
    bool flipped = false;
    // The caller's number of the rectangle, and the number of an earlier one
    // whose pixels it shares (-1: its own).
    int index = 0;
    int index2 = -1;
    // The picture drawn into it, and the part of that picture used.
    SString name;
    REC2 trim;
};

// True when a's key is strictly greater than b's, so that sorting with it puts
// the largest first. Equal keys are equivalent; nothing breaks the tie.
bool RectGreaterArea(const RECT_XYWHR* a, const RECT_XYWHR* b);
bool RectGreaterPerimeter(const RECT_XYWHR* a, const RECT_XYWHR* b);
bool RectGreaterSide(const RECT_XYWHR* a, const RECT_XYWHR* b);
bool RectGreaterWidth(const RECT_XYWHR* a, const RECT_XYWHR* b);
bool RectGreaterHeight(const RECT_XYWHR* a, const RECT_XYWHR* b);

using RectOrder = bool (*)(const RECT_XYWHR*, const RECT_XYWHR*);
// The orderings the packer tries in turn: area, perimeter, longer side, width, height.
extern const RectOrder RectPackOrders[5];
