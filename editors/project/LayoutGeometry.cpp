/*
 * Does the arithmetic of the layout view without drawing anything: fitting the game screen into a
 * view, converting between the two scales, and cutting bars into cells. A bar is first described
 * by GetStripCells or GetGridCells; the ForEach functions then work out from that description
 * which indices meet the area and pass the cell rectangles to the callback. Cell positions are
 * computed in 64 bits and saturated on the way back to int.
 */
#include "editors/project/LayoutGeometry.h"

#include <algorithm>

#include "core/base/Numbers.h"

namespace {

constexpr int kAnchorNear = 0;
constexpr int kAnchorCenter = 1;
constexpr int kAnchorFar = 2;
constexpr int kAnchorSize = 3;
constexpr int kSnapStep = 8;

int64_t FloorDiv(int64_t a, int64_t b) {
    // Rounds down for negative a too, where plain division rounds toward zero: -13 by 8 gives -2.
    // b must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The indices [first, last) of cells pitch apart from origin that meet [from, to).
void GetMeetingRange(int64_t origin, int64_t pitch, int64_t count, int64_t from, int64_t to,
                     int64_t& first, int64_t& last) {
    // With origin 10, pitch 20 and count 5, the span 35 to 70 gives first 1 and last 3: the cells
    // 30 to 50 and 50 to 70. The lower bound on last keeps the range from running backward.
    first = std::clamp<int64_t>(FloorDiv(from - origin, pitch), 0, count);
    last = std::clamp<int64_t>(FloorDiv(to - origin - 1, pitch) + 1, first, count);
}

} // namespace

REC2 GetLayoutRect(int viewWidth, int viewHeight, int gameWidth, int gameHeight) {
    const int W = std::max(viewWidth, 0), H = std::max(viewHeight, 0);
    // A game size of zero or less counts as square.
    const float aspect = gameWidth > 0 && gameHeight > 0 ? float(gameWidth) / float(gameHeight) : 1;
    int w = W, h = H;
    // The game is wider in proportion than the view, so the width is filled: a 1024 x 512 game in
    // a 600 x 600 view gives 600 x 300 at y 150.
    if (H > 0 && aspect > float(W) / float(H))
        h = TruncateToInt(float(W) / aspect);
    else
        w = TruncateToInt(float(H) * aspect);
    return REC2{(W - w) / 2, (H - h) / 2, w, h};
}

REC2 LayoutToView(const REC2& game, const REC2& screen, int gameWidth, int gameHeight) {
    const float sx = float(screen.w) / float(std::max(gameWidth, 1));
    const float sy = float(screen.h) / float(std::max(gameHeight, 1));
    return REC2{SaturateToInt(int64_t(TruncateToInt(float(game.x) * sx)) + screen.x),
                SaturateToInt(int64_t(TruncateToInt(float(game.y) * sy)) + screen.y),
                TruncateToInt(float(game.w) * sx), TruncateToInt(float(game.h) * sy)};
}

VEC2 ViewToLayout(VEC2 point, const REC2& screen, int gameWidth, int gameHeight) {
    const float sx = float(screen.w) / float(std::max(gameWidth, 1));
    const float sy = float(screen.h) / float(std::max(gameHeight, 1));
    const float dx = float(int64_t(point.x) - screen.x), dy = float(int64_t(point.y) - screen.y);
    // An empty screen has scale 0 and answers 0 instead of dividing by it.
    return VEC2{sx > 0 ? TruncateToInt(dx / sx) : 0, sy > 0 ? TruncateToInt(dy / sy) : 0};
}

int SnapLayoutValue(int64_t value) {
    return SaturateToInt(value - value % kSnapStep);
}

CELL_STRIP GetStripCells(const REC2& rect, bool players, int dynamic) {
    CELL_STRIP strip;
    strip.down = rect.w < rect.h;
    const int64_t s = std::min(rect.w, rect.h), L = std::max(rect.w, rect.h);
    if (s < 1) return strip;
    strip.side = int(s);
    // One pixel short of a whole cell still counts as a cell: 49 x 10 gives 4 + 1 cells, and the
    // far anchor then starts at -1.
    strip.count = L / s + (L - s * (L / s) == s - 1 ? 1 : 0);
    if (players)
        strip.start = (L % s) / 2;
    else if (dynamic == kAnchorFar)
        strip.start = L - s * strip.count;
    else if (dynamic == kAnchorCenter || dynamic == kAnchorSize)
        strip.start = (L - s * strip.count) / 2;
    return strip;
}

REC2 GetStripCell(const REC2& rect, const CELL_STRIP& strip, int64_t index) {
    const int64_t along = strip.start + index * strip.side;
    if (strip.down) return REC2{rect.x, SaturateToInt(rect.y + along), strip.side, strip.side};
    return REC2{SaturateToInt(rect.x + along), rect.y, strip.side, strip.side};
}

int64_t CELL_GRID::GetDrawnCount() const {
    const int64_t all = cols * rows;
    // A lone cell is kept, or a one-cell bar would show nothing. ForEachGridCell applies the same
    // test.
    return skipLast && all >= 2 ? all - 1 : all;
}

CELL_GRID GetGridCells(const REC2& rect, int side, int dynamic) {
    CELL_GRID grid;
    grid.side = std::max(side, 1);
    // An unknown anchor leaves the grid at zero columns and rows, so nothing is visited.
    if (dynamic < kAnchorNear || dynamic > kAnchorSize) return grid;
    grid.cols = std::max(rect.w, 0) / grid.side;
    grid.rows = std::max(rect.h, 0) / grid.side;
    grid.skipLast = dynamic == kAnchorNear || dynamic == kAnchorFar;
    grid.fromBottom = dynamic == kAnchorFar;
    if (dynamic == kAnchorCenter) {
        grid.offsetX = (rect.w - grid.cols * grid.side) / 2;
        grid.offsetY = (rect.h - grid.rows * grid.side) / 2;
    }
    return grid;
}

REC2 GetGridCell(const REC2& rect, const CELL_GRID& grid, int64_t col, int64_t row) {
    const int64_t x = rect.x + grid.offsetX + col * grid.side;
    // From the bottom, row 0 is the lowest, so the cell skipped as last lies in the top row.
    const int64_t y = grid.fromBottom ? int64_t(rect.y) + rect.h - grid.side - row * grid.side
                                      : rect.y + grid.offsetY + row * grid.side;
    return REC2{SaturateToInt(x), SaturateToInt(y), grid.side, grid.side};
}

int64_t ForEachStripCell(const REC2& rect, const CELL_STRIP& strip, const REC2& area,
                         const std::function<void(int64_t, const REC2&)>& visit) {
    // Also keeps a side of 0 out of the division in GetMeetingRange.
    if (strip.count <= 0) return 0;
    const int64_t origin = (strip.down ? rect.y : rect.x) + strip.start;
    const int64_t from = strip.down ? area.y : area.x;
    const int64_t to = from + (strip.down ? area.h : area.w);
    const int64_t across = strip.down ? rect.x : rect.y;
    const int64_t acrossFrom = strip.down ? area.x : area.y;
    const int64_t acrossTo = acrossFrom + (strip.down ? area.w : area.h);
    if (across >= acrossTo || across + strip.side <= acrossFrom) return 0;
    int64_t first = 0, last = 0;
    GetMeetingRange(origin, strip.side, strip.count, from, to, first, last);
    for (int64_t i = first; i < last; i++)
        visit(i, GetStripCell(rect, strip, i));
    return last - first;
}

int64_t ForEachGridCell(const REC2& rect, const CELL_GRID& grid, const REC2& area,
                        const std::function<void(const REC2&)>& visit) {
    if (grid.cols <= 0 || grid.rows <= 0) return 0;
    int64_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
    GetMeetingRange(rect.x + grid.offsetX, grid.side, grid.cols, area.x, int64_t(area.x) + area.w,
                    firstCol, lastCol);
    if (grid.fromBottom) {
        // Negating y turns the upward rows into an ascending range: with bottom 100 and side 10,
        // row 2 covers 70 to 80, which becomes -80 to -70, that is 20 to 30 past -100.
        const int64_t bottom = int64_t(rect.y) + rect.h;
        // Rows count upward from the bottom edge; a row more either way is harmless.
        GetMeetingRange(-bottom, grid.side, grid.rows, -(int64_t(area.y) + area.h) - 1,
                        -int64_t(area.y) + 1, firstRow, lastRow);
    } else {
        GetMeetingRange(rect.y + grid.offsetY, grid.side, grid.rows, area.y,
                        int64_t(area.y) + area.h, firstRow, lastRow);
    }
    const bool skipping = grid.skipLast && grid.cols * grid.rows >= 2;
    int64_t visited = 0;
    for (int64_t row = firstRow; row < lastRow; row++)
        for (int64_t col = firstCol; col < lastCol; col++) {
            if (skipping && row == grid.rows - 1 && col == grid.cols - 1) continue;
            visit(GetGridCell(rect, grid, col, row));
            visited++;
        }
    return visited;
}
