#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Pictures of the kind a project holds, made the same way every run: soft-edged
// figures on transparency (animation frames) and an opaque painted layer. The
// colours are smooth gradients with a little grain, as painted art has.
struct BenchPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // R, G, B, A
};

inline uint8_t ToChannel(double value) {
    return uint8_t(std::clamp(int(value), 0, 255));
}

// An ellipse whose edge fades over a few pixels; outside it every byte is 0.
// coverage is the share of the picture inside the ellipse.
inline BenchPicture MakeFrame(int side, uint32_t seed, double coverage = 0.4) {
    BenchPicture frame{side, side, std::vector<uint8_t>(size_t(side) * size_t(side) * 4)};
    std::mt19937 random(seed);
    double rx = side * std::sqrt(coverage / 3.14159) * (0.8 + 0.05 * (random() % 4));
    double ry = side * coverage / 3.14159 * side / rx;
    double cx = side / 2.0 + random() % 9, cy = side / 2.0;
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            uint8_t* pixel = &frame.pixels[(size_t(y) * size_t(side) + size_t(x)) * 4];
            double d = std::hypot((x - cx) / rx, (y - cy) / ry);
            double alpha = std::clamp((1.0 - d) * side / 32.0, 0.0, 1.0);
            if (alpha == 0) continue;
            int grain = int(random() % 7);
            pixel[0] = ToChannel(120 + x * 96.0 / side + grain);
            pixel[1] = ToChannel(60 + y * 128.0 / side + grain);
            pixel[2] = ToChannel(90 + (x + y) * 48.0 / side + grain);
            pixel[3] = ToChannel(alpha * 255);
        }
    return frame;
}

// Waves of colour with grain; alpha 255.
inline BenchPicture MakeLayer(int width, int height) {
    BenchPicture layer{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    std::mt19937 random(5);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint8_t* pixel = &layer.pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
            int grain = int(random() % 9);
            pixel[0] = ToChannel(100 + 80 * std::sin(x * 0.01) + y / 20 + grain);
            pixel[1] = ToChannel(120 + 60 * std::cos(y * 0.013) + grain);
            pixel[2] = ToChannel(140 + x / 30 - y / 25 + grain);
            pixel[3] = 255;
        }
    return layer;
}
