#include "editors/object/OcclusionMask.h"

#include <algorithm>

#include "graphics/SImage.h"

namespace {

constexpr int kOpaque = 255;
constexpr int kAlphaByte = 3;
constexpr int kPixelBytes = 4;

} // namespace

bool MaskByOccluder(SImage& frame, const SImage& occluder, int64_t shiftX, int64_t shiftY) {
    if (!frame.pixels || !occluder.pixels) return false;
    const bool hasAlpha = frame.kind == SImage::kKindAlpha;
    // The frame columns whose occluder column lies inside it.
    const int64_t first = std::max<int64_t>(0, -shiftX);
    const int64_t end = std::min<int64_t>(frame.width, int64_t(occluder.width) - shiftX);
    bool covered = false;
    for (int64_t y = 0; y < frame.height && first < end; y++) {
        const int64_t v = y + shiftY;
        if (v < 0 || v >= occluder.height) continue;
        uint8_t* row = frame.pixels.get() + size_t(y) * size_t(frame.stride);
        const uint8_t* over = occluder.pixels.get() + size_t(v) * size_t(occluder.stride);
        for (int64_t x = first; x < end; x++) {
            const int occluding = over[size_t(x + shiftX) * kPixelBytes + kAlphaByte];
            if (occluding == 0) continue;
            covered = true;
            if (!hasAlpha) continue;
            uint8_t& alpha = row[size_t(x) * kPixelBytes + kAlphaByte];
            const double kept = double(kOpaque - occluding) / double(kOpaque) * alpha;
            alpha = uint8_t(std::clamp(int(kept), 0, kOpaque));
        }
    }
    return covered;
}
