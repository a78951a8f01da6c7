#include <cmath>
#include <limits>

#include "graphics/EffectShading.h"

// Flames from value noise: a slow field bends a faster one that rises with the
// clock, and the heat it gives falls off with height, from white through
// yellow and orange to dark red and nothing.
namespace {

constexpr int kOctaves = 5;
constexpr float kOctaveFrequency = 2.7f;
constexpr float kOctaveAmplitude = 0.47f;

// One value from 0 to 1 for each cell corner.
float Hash(float x, float y) {
    return Frac(std::sin(std::cos(x * 12.9898f + y * 12.1414f)) * 83758.5f);
}

// The corner values of the cell the last point fell in: neighbouring pixels
// mostly share a cell, or step into the next one to the right.
struct CELL {
    float x = std::numeric_limits<float>::quiet_NaN(); // no cell yet
    float y = std::numeric_limits<float>::quiet_NaN();
    float topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;

    void MoveTo(float cx, float cy) {
        if (cx == x && cy == y) return;
        if (cy == y && cx == x + 1.0f) {
            topLeft = topRight;
            bottomLeft = bottomRight;
        } else {
            topLeft = Hash(cx, cy);
            bottomLeft = Hash(cx, cy + 1.0f);
        }
        topRight = Hash(cx + 1.0f, cy);
        bottomRight = Hash(cx + 1.0f, cy + 1.0f);
        x = cx;
        y = cy;
    }
};

float Noise(float x, float y, CELL& cell) {
    float cx = std::floor(x), cy = std::floor(y);
    cell.MoveTo(cx, cy);
    float fx = x - cx, fy = y - cy;
    float wx = fx * fx * (3.0f - 2.0f * fx), wy = fy * fy * (3.0f - 2.0f * fy);
    float top = cell.topLeft + (cell.topRight - cell.topLeft) * wx;
    float bottom = cell.bottomLeft + (cell.bottomRight - cell.bottomLeft) * wx;
    return top + (bottom - top) * wy;
}

// From 0 to about 1.84; cells holds one cell an octave.
float Field(float x, float y, CELL* cells) {
    float sum = 0, amplitude = 1, frequency = 1;
    for (int i = 0; i < kOctaves; i++) {
        sum += amplitude * Noise(x * frequency, y * frequency, cells[i]);
        frequency *= kOctaveFrequency;
        amplitude *= kOctaveAmplitude;
    }
    return sum;
}

// The cells of the two fields, kept along a band of rows.
struct FIRE_CELLS {
    CELL bend[kOctaves];
    CELL body[kOctaves];
};

// x grows to the right with the picture's proportions, y from the bottom (0)
// to the top (1).
FLOAT4 FireColor(float x, float y, float time, FIRE_CELLS& cells) {
    float bend = Field(x * 2.0f, y * 2.0f - time * 0.8f, cells.bend);
    float body = Field(x * 3.0f + bend, y * 2.5f - time * 1.6f, cells.body);
    float heat = Saturate(body * 0.8f - y * 1.3f + 0.1f);
    float heat2 = heat * heat;
    return {Saturate(heat * 1.8f), Saturate(heat2 * 1.5f - 0.05f),
            Saturate(heat2 * heat2 * 1.6f - 0.45f), 1.0f};
}

// Over the input, added to it, or shaped by its red channel.
FLOAT4 Fuse(const FLOAT4& fire, const FLOAT4& c, const FIRE_CONSTANTS& k) {
    if (k.fusion == kFusionMask) return Premultiplied(fire.r, fire.g, fire.b, c.r * k.opacity);
    if (k.fusion == kFusionAddition)
        return Premultiplied(fire.r + c.r, fire.g + c.g, fire.b + c.b, k.opacity);
    return Premultiplied(fire.r, fire.g, fire.b, k.opacity);
}

} // namespace

void ShadeFire(const EFFECT_INPUTS& inputs, const FIRE_CONSTANTS& k, EFFECT_IMAGE* output) {
    float time = k.speed * k.time;
    const EFFECT_IMAGE& image = *inputs.image;
    ParallelRows(image.height, image.width, inputs.threads, [&](int first, int end) {
        FIRE_CELLS cells;
        for (int y = first; y < end; y++) {
            const FLOAT4* source = image.Row(y);
            FLOAT4* target = output->Row(y);
            float v = (float(y) + 0.5f) / float(image.height);
            for (int x = 0; x < image.width; x++) {
                float u = (float(x) + 0.5f) / float(image.width);
                FLOAT4 fire = FireColor(u * k.scaleX * k.ratio, 1.0f - v * k.scaleY, time, cells);
                target[x] = Stored(Fuse(fire, source[x], k));
            }
        }
    });
}
