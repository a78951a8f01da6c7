/*
 * Fills the colour of transparent pixels from visible neighbours in a single scan under the job's
 * lock, leaving every alpha byte as it was.
 */
#include "assets/PComputeSolidify.h"

#include <cstdint>
#include <cstring>

#include "graphics/SImage.h"

namespace {

constexpr int kPixelBytes = 4;
constexpr int kAlphaByte = 3;
constexpr int kColorBytes = 3;
constexpr int kNeighbourCount = 8;
constexpr int kNeighbourX[kNeighbourCount] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int kNeighbourY[kNeighbourCount] = {-1, -1, -1, 0, 0, 1, 1, 1};

void SolidifyPixel(uint8_t* pixels, int width, int height, int x, int y) {
    // The casts come before the multiplication so that it runs in size_t. At width 10, pixel (2,
    // 1) starts at byte (1 * 10 + 2) * 4 = 48.
    uint8_t* pixel = pixels + (size_t(y) * size_t(width) + size_t(x)) * kPixelBytes;
    for (int i = 0; i < kNeighbourCount; i++) {
        int nx = x + kNeighbourX[i];
        int ny = y + kNeighbourY[i];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const uint8_t* neighbour =
            pixels + (size_t(ny) * size_t(width) + size_t(nx)) * kPixelBytes;
        // Skipping alpha 0 keeps colours filled earlier in this scan from spreading further.
        if (neighbour[kAlphaByte] == 0) continue;
        std::memcpy(pixel, neighbour, kColorBytes);
        return;
    }
}

} // namespace

bool PComputeSolidify::Process(SImage* image) {
    if (!image || !image->pixels || image->pixelCount > kMaxPixels) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    // True counts as served, so PCompute::SolidifyImage does not run its fallback on an image of
    // another kind.
    if (image->kind != SImage::kKindAlpha) return true;
    uint8_t* pixels = image->pixels.get();
    for (int y = 0; y < image->height; y++)
        for (int x = 0; x < image->width; x++)
            if (pixels[(size_t(y) * size_t(image->width) + size_t(x)) * kPixelBytes +
                       kAlphaByte] == 0)
                SolidifyPixel(pixels, image->width, image->height, x, y);
    return true;
}
