#pragma once
#include <cstdint>

// One texture of the graphics data as a game record points at it: the encoded
// bytes, the quarter-size copy after them, where they start (relative to the
// graphics stream that holds them) and the texture's size. share is 0 for a
// texture of the item itself, else the number of the shared picture record.
struct TILE_RECORD {
    uint32_t size = 0;
    uint32_t lowSize = 0;
    uint32_t offset = 0;
    uint16_t share = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};
