#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The blur done directly: for every pixel the triangle-weighted sum over its
// window, border pixels repeated, divided by (r + 1)^2 in integers; rows first,
// then columns. The reference the tests and the benchmark compare with.
inline std::vector<uint8_t> BlurByWindowSums(const std::vector<uint8_t>& pixels, int width,
                                             int height, int radius) {
    int divisor = (radius + 1) * (radius + 1);
    std::vector<int> rows(pixels.size());
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < 4; c++) {
                int sum = 0;
                for (int i = -radius; i <= radius; i++) {
                    int column = std::clamp(x + i, 0, width - 1);
                    sum += pixels[(size_t(y) * size_t(width) + size_t(column)) * 4 + size_t(c)] *
                           (radius + 1 - std::abs(i));
                }
                rows[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] = sum / divisor;
            }
    std::vector<uint8_t> out(pixels.size());
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            for (int c = 0; c < 4; c++) {
                int sum = 0;
                for (int i = -radius; i <= radius; i++) {
                    int row = std::clamp(y + i, 0, height - 1);
                    sum += rows[(size_t(row) * size_t(width) + size_t(x)) * 4 + size_t(c)] *
                           (radius + 1 - std::abs(i));
                }
                out[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] =
                    uint8_t(sum / divisor);
            }
    return out;
}
