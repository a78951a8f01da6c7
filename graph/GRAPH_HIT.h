#pragma once
#include "core/base/VEC2.h"
#include "graph/Forward.h"

// What a hit test of a graph view found under a point.
struct GRAPH_HIT {
    static constexpr int kNothing = 0;
    static constexpr int kSection = 1;
    static constexpr int kBox = 2;
    static constexpr int kPlug = 3;

    SGraphBoard* board = nullptr;
    VEC2 viewPoint;
    VEC2 boardPoint;
    int kind = kNothing;
    SGraphSection* section = nullptr;
    SGraphBox* box = nullptr;
    SGraphPlug* plug = nullptr;
    bool grip = false;
    bool title = false;
    bool body = false;
    bool expandToggle = false;
};
