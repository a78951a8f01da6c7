#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "assets/Forward.h"
#include "core/geometry/Forward.h"

// Packs rectangles into as few square bins of at most maxSide a side as it can,
// turning them by 90 degrees where that helps. Each rectangle's w and h become its
// placed size, x and y its place, rotated whether it was turned. Holds no state;
// any thread may run it.

// The extent of what PackRectsInBin placed.
struct PACK_EXTENT {
    int w = 0;
    int h = 0;
};

// Appends new bins, each tagged, until every rectangle has one. False, with
// nothing changed, when a side is negative or above maxSide. Rectangles of 0 x 0
// take no room: they join the first new bin, which is a bin of extent 0 x 0 when
// they are all there is. No rectangles: true, no bin.
bool PackRects(std::span<RECT_XYWHR* const> rects, int maxSide,
               std::vector<std::unique_ptr<RECT_PACK>>& bins, uint64_t tag);
// Packs as many as fit into the smallest square bin up to maxSide that the five
// orders find; appends them to placed and the others (unturned) to unplaced.
PACK_EXTENT PackRectsInBin(std::span<RECT_XYWHR* const> rects, int maxSide,
                           std::vector<RECT_XYWHR*>& placed, std::vector<RECT_XYWHR*>& unplaced);
