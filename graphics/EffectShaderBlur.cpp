#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "graphics/EffectShading.h"

// The blur's 113 samples: the centre, and 7 along each of 16 directions. Every
// pixel samples at the same offsets, so the bilinear weights of all samples
// add up to one fixed kernel of texels, applied to each pixel.
namespace {

constexpr int kDirections = 16;
constexpr int kSteps = 8;                      // samples at 1/8 to 7/8 of the reach
constexpr float kDirectionAngle = 0.39269908f; // 22.5 degrees
constexpr float kSamples = 113.0f;

struct TAP {
    int dx = 0;
    int dy = 0;
    float weight = 0;
};

struct KERNEL {
    std::vector<TAP> taps;
    int left = 0; // the extent of the taps around the pixel
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// A sample that falls past the image for every pixel (or whose offset is not a
// number) reads transparent black and is left out.
void AddSample(std::map<std::pair<int, int>, float>& weights, float ox, float oy, int width,
               int height) {
    if (!(std::fabs(ox) < float(width) + 1.0f && std::fabs(oy) < float(height) + 1.0f)) return;
    float left = std::floor(ox), top = std::floor(oy);
    float fx = ox - left, fy = oy - top;
    int x = int(left), y = int(top);
    const float parts[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    const int columns[4] = {x, x + 1, x, x + 1};
    const int rows[4] = {y, y, y + 1, y + 1};
    for (int i = 0; i < 4; i++)
        if (parts[i] != 0.0f) weights[{rows[i], columns[i]}] += parts[i];
}

KERNEL BuildKernel(const BLUR_CONSTANTS& k, int width, int height) {
    std::map<std::pair<int, int>, float> weights; // by row, then column
    weights[{0, 0}] = 1.0f;
    for (int direction = 0; direction < kDirections; direction++) {
        float angle = float(direction) * kDirectionAngle;
        float cos = std::cos(angle), sin = std::sin(angle);
        for (int step = 1; step < kSteps; step++) {
            float t = float(step) / float(kSteps);
            AddSample(weights, t * k.size * k.aspect * cos * float(width),
                      t * k.size * sin * float(height), width, height);
        }
    }
    KERNEL kernel;
    for (const auto& [offset, weight] : weights) {
        kernel.taps.push_back({offset.second, offset.first, weight});
        kernel.left = std::min(kernel.left, offset.second);
        kernel.right = std::max(kernel.right, offset.second);
        kernel.top = std::min(kernel.top, offset.first);
        kernel.bottom = std::max(kernel.bottom, offset.first);
    }
    return kernel;
}

} // namespace

void ShadeBlur(const EFFECT_INPUTS& inputs, const BLUR_CONSTANTS& k, EFFECT_IMAGE* output) {
    const EFFECT_IMAGE& image = *inputs.image;
    KERNEL kernel = BuildKernel(k, image.width, image.height);
    std::vector<ptrdiff_t> steps; // each tap's distance in pixels of the buffer
    for (const TAP& tap : kernel.taps)
        steps.push_back(ptrdiff_t(tap.dy) * image.width + tap.dx);
    // Pixels whose whole kernel lies inside the image skip the edge tests.
    int innerLeft = -kernel.left, innerRight = image.width - kernel.right;
    ParallelRows(image.height, image.width, inputs.threads, [&](int first, int end) {
        for (int y = first; y < end; y++) {
            bool innerRow = y + kernel.top >= 0 && y + kernel.bottom < image.height;
            const FLOAT4* source = image.Row(y);
            FLOAT4* target = output->Row(y);
            for (int x = 0; x < image.width; x++) {
                FLOAT4 sum;
                if (innerRow && x >= innerLeft && x < innerRight) {
                    for (size_t i = 0; i < steps.size(); i++)
                        sum += source[x + steps[i]] * kernel.taps[i].weight;
                } else {
                    for (const TAP& tap : kernel.taps)
                        sum += image.Texel(x + tap.dx, y + tap.dy) * tap.weight;
                }
                float a = sum.a * k.opacity / kSamples;
                target[x] =
                    Stored(Premultiplied(sum.r / kSamples, sum.g / kSamples, sum.b / kSamples, a));
            }
        }
    });
}
