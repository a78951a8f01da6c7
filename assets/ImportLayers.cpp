#include "assets/ImportLayers.h"

#include <cstdint>

#include "core/formats/Checksum.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

namespace {

constexpr int kWhole = -1;
constexpr int kBytesPerPixel = 4;
constexpr int kAlpha = 3;
constexpr uint8_t kOpaque = 255;

} // namespace

void LoadLayerFile(const char* path, SImage& image) {
    image.Free();
    SMem file;
    if (!path || !file.LoadFile(path) || !image.Load(&file, kWhole)) image.Free();
}

void StartComposite(SImage& composite, const SImage& first) {
    composite.Free();
    if (first.pixels && composite.Create(first.width, first.height, first.kind))
        composite.Blit(0, 0, &first, 0, 0, kWhole, kWhole);
}

void AddLayer(SImage& composite, const SImage& layer) {
    if (composite.pixels && layer.pixels)
        composite.AlphaBlit(0, 0, &layer, 0, 0, kWhole, kWhole);
}

REC2 GetVisibleBox(const SImage& image) {
    if (!image.pixels) return {};
    if (image.kind == SImage::kKindOpaque) return {0, 0, image.width, image.height};
    int left = image.width, right = 0, top = image.height, bottom = 0;
    for (int y = 0; y < image.height; y++) {
        const uint8_t* pixel = image.pixels.get() + int64_t(y) * image.stride;
        for (int x = 0; x < image.width; x++, pixel += kBytesPerPixel) {
            if (pixel[kAlpha] == 0) continue;
            if (x < left) left = x;
            if (x + 1 > right) right = x + 1;
            if (y < top) top = y;
            bottom = y + 1;
        }
    }
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

bool CutToBox(const SImage& source, const REC2& box, SImage& piece) {
    piece.Free();
    if (!source.pixels || box.w <= 0 || box.h <= 0) return false;
    const int64_t right = int64_t(box.x) + box.w, bottom = int64_t(box.y) + box.h;
    if (right <= 0 || bottom <= 0 || box.x >= source.width || box.y >= source.height)
        return false;
    if (!piece.Create(box.w, box.h, SImage::kKindAlpha)) return false;
    const int x0 = box.x < 0 ? 0 : box.x, y0 = box.y < 0 ? 0 : box.y;
    const int x1 = right > source.width ? source.width : int(right);
    const int y1 = bottom > source.height ? source.height : int(bottom);
    for (int y = y0; y < y1; y++) {
        const uint8_t* from = source.pixels.get() + int64_t(y) * source.stride + int64_t(x0) * kBytesPerPixel;
        uint8_t* to = piece.pixels.get() + int64_t(y - box.y) * piece.stride +
                      int64_t(x0 - box.x) * kBytesPerPixel;
        for (int x = x0; x < x1; x++, from += kBytesPerPixel, to += kBytesPerPixel) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[kAlpha] = source.kind == SImage::kKindOpaque ? kOpaque : from[kAlpha];
        }
    }
    return true;
}

SString GetPngMd5(const SImage& picture) {
    SMem png;
    if (!picture.pixels || !picture.SavePng(&png, nullptr, /*grey=*/false)) return SString();
    return GetMD5Mem(&png);
}
