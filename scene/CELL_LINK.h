#pragma once
#include <cstdint>

#include "core/text/SString.h"

// One link of a walk-grid cell to the items it selects or uses: its one or two
// named targets, the puzzle it waits for, the tolerance in cells and the
// animation played in a direction.
struct CELL_LINK {
    SString target;
    SString secondTarget; // the links that use two items
    SString puzzle;
    int32_t tolerance = 0;
    SString anim;
    SString dir;
};
