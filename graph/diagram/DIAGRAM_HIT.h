#pragma once
#include "core/base/VEC2.h"
#include "graph/diagram/Forward.h"

// What a hit test of a diagram view found under a point.
struct DIAGRAM_HIT {
    static constexpr int kNothing = 0;
    static constexpr int kBody = 1;
    static constexpr int kLinkCorner = 2;

    SDiagramBoard* board = nullptr;
    VEC2 viewPoint;
    VEC2 boardPoint;
    int kind = kNothing;
    SDiagramBox* box = nullptr;
};
