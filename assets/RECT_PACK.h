#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry/Forward.h"

// One bin of the rectangle packer, a future texture page: the extent of what was
// placed in it (the largest right and bottom edges), the rectangles in placement
// order (not owned) and the caller's tag.
struct RECT_PACK {
    int w = 0;
    int h = 0;
    std::vector<RECT_XYWHR*> rects;
    uint64_t tag = 0;
};
