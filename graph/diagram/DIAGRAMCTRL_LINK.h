#pragma once
#include <cstdint>

#include "graph/diagram/Forward.h"

// One undirected link of a diagram: the box with the smaller id first. The sides
// (0 top, 1 left, 2 right, 3 bottom) are those the line joins.
struct DIAGRAMCTRL_LINK {
    SDiagramBox* first = nullptr;
    SDiagramBox* second = nullptr;
    int p = 0;
    uint8_t firstSide = 0;
    uint8_t secondSide = 0;

    // The key of two boxes in either order; empty for the same box twice or a missing one.
    static DIAGRAMCTRL_LINK Make(SDiagramBox* a, SDiagramBox* b);
    bool IsEmpty() const { return !first || !second; }
};
