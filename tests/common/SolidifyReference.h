/*
 * Gives fully transparent pixels a colour by growing outward from the pixels whose alpha is not
 * zero, one ring of neighbours a sweep. The four-byte pixels are copied into a float grid that may
 * be larger than the picture, swept until every cell has a colour, and written back over the
 * picture's own area. Alpha is read but not changed.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

// Solidify done the plain way: padding as the image does it, then sweeps that
// examine every unfilled pixel of the whole buffer, no tiles. The reference the
// tests and the benchmark compare with. Answers whether a pixel changed.
inline bool SolidifyPlainSweep(std::vector<uint8_t>& pixels, int width, int height) {
    constexpr int kTile = 16, kMinimum = 48;
    int pw = width, ph = height;
    // One side that is below 48 or no multiple of 16 pads both, and a side that already fits gains
    // a whole tile: 64 x 50 becomes 80 x 64.
    if (width % kTile || height % kTile || width < kMinimum || height < kMinimum) {
        pw = std::max(kMinimum, width - width % kTile + kTile);
        ph = std::max(kMinimum, height - height % kTile + kTile);
    }
    size_t count = size_t(pw) * size_t(ph);
    std::vector<float> colors(count * 3);
    std::vector<uint8_t> filled(count);
    bool any = false;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const uint8_t* pixel = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            size_t at = size_t(y) * size_t(pw) + size_t(x);
            for (int c = 0; c < 3; c++)
                colors[at * 3 + size_t(c)] = pixel[c];
            filled[at] = pixel[3] != 0;
            any |= pixel[3] != 0;
        }
    // With no pixel to grow from, each sweep would find only unfilled neighbours and the loop
    // would not end.
    if (!any) return false;
    static constexpr int dx[] = {1, 1, 1, 0, 0, -1, -1, -1};
    static constexpr int dy[] = {1, 0, -1, 1, -1, 1, 0, -1};
    for (bool unfilled = true; unfilled;) {
        unfilled = false;
        // Results go into copies, so a pixel filled in this sweep feeds its neighbours only from
        // the next one and the scan order does not matter.
        std::vector<float> next = colors;
        std::vector<uint8_t> nextFilled = filled;
        for (int y = 0; y < ph; y++)
            for (int x = 0; x < pw; x++) {
                size_t at = size_t(y) * size_t(pw) + size_t(x);
                if (filled[at]) continue;
                float sum[3] = {};
                int n = 0;
                for (int k = 0; k < 8; k++) {
                    int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= pw || ny >= ph) continue;
                    size_t neighbour = size_t(ny) * size_t(pw) + size_t(nx);
                    if (!filled[neighbour]) continue;
                    for (int c = 0; c < 3; c++)
                        sum[c] += colors[neighbour * 3 + size_t(c)];
                    n++;
                }
                if (n == 0) {
                    unfilled = true;
                    continue;
                }
                for (int c = 0; c < 3; c++)
                    next[at * 3 + size_t(c)] = sum[c] / float(n);
                nextFilled[at] = 1;
            }
        colors.swap(next);
        filled.swap(nextFilled);
    }
    bool changed = false;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint8_t* pixel = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            if (pixel[3] != 0) continue;
            for (int c = 0; c < 3; c++) {
                // Averages keep their fraction through the sweeps and lose it only here: 10 and 13
                // average to 11.5, stored as 11.
                uint8_t value =
                    uint8_t(colors[(size_t(y) * size_t(pw) + size_t(x)) * 3 + size_t(c)]);
                changed |= pixel[c] != value;
                pixel[c] = value;
            }
        }
    return changed;
}
