/*
 * Supplies the sort keys for packing rectangles, and a table that lets a caller loop over them.
 * The keys can disagree: 10x1 comes after 4x4 by area (10 against 16) but before it by perimeter
 * (22 against 16).
 */
#include "core/geometry/RECT_XYWHR.h"

#include <algorithm>
#include <cstdint>

// Keys are 64-bit so that large rectangles do not wrap round to small ones.
bool RectGreaterArea(const RECT_XYWHR* a, const RECT_XYWHR* b) {
    return int64_t(a->w) * a->h > int64_t(b->w) * b->h;
}

bool RectGreaterPerimeter(const RECT_XYWHR* a, const RECT_XYWHR* b) {
    return 2 * (int64_t(a->w) + a->h) > 2 * (int64_t(b->w) + b->h);
}

bool RectGreaterSide(const RECT_XYWHR* a, const RECT_XYWHR* b) {
    return std::max(a->w, a->h) > std::max(b->w, b->h);
}

bool RectGreaterWidth(const RECT_XYWHR* a, const RECT_XYWHR* b) {
    return a->w > b->w;
}

bool RectGreaterHeight(const RECT_XYWHR* a, const RECT_XYWHR* b) {
    return a->h > b->h;
}

const RectOrder RectPackOrders[5] = {RectGreaterArea, RectGreaterPerimeter, RectGreaterSide,
                                     RectGreaterWidth, RectGreaterHeight};
