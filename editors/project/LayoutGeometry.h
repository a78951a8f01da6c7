#pragma once
#include <cstdint>
#include <functional>

#include "core/base/REC2.h"
#include "core/base/VEC2.h"

// Where the layout view puts the game screen and the cells of the item bars.
// Counts are 64-bit: a bar may be millions of cells long, and only the cells
// meeting the area to draw are visited.

// The largest rectangle of the game's proportions centred in a view of the size.
REC2 GetLayoutRect(int viewWidth, int viewHeight, int gameWidth, int gameHeight);
// Game pixels to view pixels inside the screen rectangle, and a view point back.
REC2 LayoutToView(const REC2& game, const REC2& screen, int gameWidth, int gameHeight);
VEC2 ViewToLayout(VEC2 point, const REC2& screen, int gameWidth, int gameHeight);

// A dragged coordinate on the 8-pixel grid; the remainder keeps the value's sign,
// so -13 gives -8.
int SnapLayoutValue(int64_t value);

// Square cells along a bar's longer side: count cells of the shorter side's
// length, the first start pixels from the bar's start.
struct CELL_STRIP {
    int64_t count = 0;
    int side = 0;
    int64_t start = 0;
    bool down = false;
};
CELL_STRIP GetStripCells(const REC2& rect, bool players, int dynamic);
REC2 GetStripCell(const REC2& rect, const CELL_STRIP& strip, int64_t index);

// A grid of side x side cells inside the bar placed by the anchor; skipLast
// leaves the last cell of the drawing order empty.
struct CELL_GRID {
    int64_t cols = 0;
    int64_t rows = 0;
    int side = 1;
    int64_t offsetX = 0;
    int64_t offsetY = 0;
    bool fromBottom = false;
    bool skipLast = false;
    int64_t GetDrawnCount() const;
};
CELL_GRID GetGridCells(const REC2& rect, int side, int dynamic);
REC2 GetGridCell(const REC2& rect, const CELL_GRID& grid, int64_t col, int64_t row);

// Visits the cells meeting the area with their index (strip) or their column and
// row (grid); answers how many were visited.
int64_t ForEachStripCell(const REC2& rect, const CELL_STRIP& strip, const REC2& area,
                         const std::function<void(int64_t, const REC2&)>& visit);
int64_t ForEachGridCell(const REC2& rect, const CELL_GRID& grid, const REC2& area,
                        const std::function<void(const REC2&)>& visit);
