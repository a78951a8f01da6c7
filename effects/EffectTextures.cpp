#include "effects/EffectTextures.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/SImage.h"

namespace {

constexpr int kGrainWidth = 1024;
constexpr int kGrainHeight = 512;
constexpr int kLutSide = 256;
constexpr int kLutStyles = 90;
constexpr int kRainSide = 64;
constexpr int kFlameSide = 64;
constexpr int kDepthWidth = 800;
constexpr int kDepthHeight = 450;
constexpr int kMaxByte = 255;
constexpr int kPreviewPicture = 576;

// Every kind of image keeps 4 bytes a pixel.
using PixelMaker = std::function<void(int x, int y, uint8_t* pixel)>;

std::unique_ptr<SImage> Make(int width, int height, int kind, const PixelMaker& make) {
    auto image = std::make_unique<SImage>();
    image->Create(width, height, kind);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            make(x, y, image->pixels.get() + size_t(y) * size_t(image->stride) + size_t(x) * 4);
    return image;
}

uint8_t ToByte(int value) {
    return uint8_t(std::clamp(value, 0, kMaxByte));
}

// A fixed hash of the position: the same noise on every run.
uint32_t Hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

std::unique_ptr<SImage> MakeGrain() {
    return Make(kGrainWidth, kGrainHeight, SImage::kKindOpaque, [](int x, int y, uint8_t* p) {
        uint32_t h = Hash(uint32_t(x), uint32_t(y));
        p[0] = uint8_t(h);
        p[1] = uint8_t(h >> 8);
        p[2] = uint8_t(h >> 16);
    });
}

// Each style bends the straight table by a warm or cool cast and a contrast of
// its own.
std::unique_ptr<SImage> MakeLut() {
    return Make(kLutSide, kLutSide, SImage::kKindAlpha, [](int x, int y, uint8_t* p) {
        if (y >= kLutStyles) return;
        int cast = y % 9 - 4;
        int contrast = (y / 9) % 5 - 2;
        int v = x + (x - 128) * contrast / 8;
        p[0] = ToByte(v + cast * 6);
        p[1] = ToByte(v + (y % 3 - 1) * 4);
        p[2] = ToByte(v - cast * 6);
        p[3] = kMaxByte;
    });
}

// Bright streaks falling slightly to the right.
std::unique_ptr<SImage> MakeRain() {
    return Make(kRainSide, kRainSide, SImage::kKindOpaque, [](int x, int y, uint8_t* p) {
        uint32_t column = Hash(uint32_t((x * 4 + y) / 4 % kRainSide), 7);
        int length = int(column % 24) + 8;
        int start = int((column >> 8) % kRainSide);
        int along = (y - start + kRainSide) % kRainSide;
        uint8_t v = along < length && (column >> 20) % 3 == 0
                        ? uint8_t(kMaxByte * (length - along) / length)
                        : 0;
        p[0] = p[1] = p[2] = v;
    });
}

// Soft grey noise: each pixel the mean of its hash and its neighbours', so the
// flame's waves do not flicker from pixel to pixel.
std::unique_ptr<SImage> MakeFlameNoise() {
    return Make(kFlameSide, kFlameSide, SImage::kKindOpaque, [](int x, int y, uint8_t* p) {
        uint32_t sum = 0;
        for (int dy = 0; dy < 2; dy++)
            for (int dx = 0; dx < 2; dx++)
                sum += Hash(uint32_t((x + dx) % kFlameSide), uint32_t((y + dy) % kFlameSide) + 11) &
                       kMaxByte;
        p[0] = p[1] = p[2] = uint8_t(sum / 4);
    });
}

// Far at the top, near at the bottom.
std::unique_ptr<SImage> MakeDepth() {
    return Make(kDepthWidth, kDepthHeight, SImage::kKindOpaque, [](int, int y, uint8_t* p) {
        p[0] = p[1] = p[2] = uint8_t(y * kMaxByte / (kDepthHeight - 1));
    });
}

// The built-in picture effects are previewed over; an empty image when the
// program carries none.
std::unique_ptr<SImage> LoadPreview() {
    auto image = std::make_unique<SImage>();
    image->LoadResource(kPreviewPicture);
    return image;
}

} // namespace

const SImage& GetEffectTexture(int texture) {
    static const std::unique_ptr<SImage> grain = MakeGrain();
    static const std::unique_ptr<SImage> lut = MakeLut();
    static const std::unique_ptr<SImage> rain = MakeRain();
    static const std::unique_ptr<SImage> depth = MakeDepth();
    static const std::unique_ptr<SImage> preview = LoadPreview();
    static const std::unique_ptr<SImage> flame = MakeFlameNoise();
    switch (texture) {
    case kTexturePreview:
        return *preview;
    case kTextureGrain:
        return *grain;
    case kTextureLut:
        return *lut;
    case kTextureRain:
        return *rain;
    case kTextureFlame:
        return *flame;
    default:
        return *depth;
    }
}
