#pragma once

// Toward zero to a multiple of the grid; a grid of 0 or 1 keeps the value.
inline int RoundToGrid(int value, int grid) {
    return grid > 1 ? value / grid * grid : value;
}
