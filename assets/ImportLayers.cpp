#include "assets/ImportLayers.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/formats/Checksum.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"

namespace {

constexpr int kWhole = -1;
constexpr int kBytesPerPixel = 4;
constexpr int kAlpha = 3;
constexpr uint8_t kOpaque = 255;
// The alpha bytes of two pixels read as a little-endian 64-bit word.
constexpr uint64_t kAlphaMask = 0xFF000000FF000000;

// Whether a row holds a pixel of alpha other than 0: one pass of words that the
// compiler widens, as most rows of a layer are empty.
bool HasVisiblePixel(const uint8_t* row, int width) {
    uint64_t seen = 0;
    const int pairs = width / 2;
    for (int k = 0; k < pairs; k++) {
        uint64_t word;
        std::memcpy(&word, row + sizeof(word) * size_t(k), sizeof(word));
        seen |= word;
    }
    if (width % 2) seen |= uint64_t(row[size_t(width - 1) * kBytesPerPixel + kAlpha]) << 24;
    return (seen & kAlphaMask) != 0;
}

// The first pixel of alpha other than 0 in a row that has one: words of two
// pixels first, as such rows are mostly empty too.
int FindFirstVisible(const uint8_t* row, int width) {
    int x = 0;
    for (; x + 2 <= width; x += 2) {
        uint64_t word;
        std::memcpy(&word, row + size_t(x) * kBytesPerPixel, sizeof(word));
        if (word & kAlphaMask) break;
    }
    while (row[size_t(x) * kBytesPerPixel + kAlpha] == 0)
        x++;
    return x;
}

// One past the last pixel of alpha other than 0 in a row that has one.
int FindVisibleEnd(const uint8_t* row, int width) {
    int end = width;
    for (; end >= 2; end -= 2) {
        uint64_t word;
        std::memcpy(&word, row + size_t(end - 2) * kBytesPerPixel, sizeof(word));
        if (word & kAlphaMask) break;
    }
    while (row[size_t(end - 1) * kBytesPerPixel + kAlpha] == 0)
        end--;
    return end;
}

// Grows the box, kept as its edges, by the pixels [left, right) of row y.
struct EDGES {
    int left = INT_MAX, top = INT_MAX, right = 0, bottom = 0;
    void Add(int y, int first, int end) {
        left = std::min(left, first);
        right = std::max(right, end);
        top = std::min(top, y);
        bottom = y + 1;
    }
    REC2 ToBox() const {
        if (right <= left || bottom <= top) return {};
        return {left, top, right - left, bottom - top};
    }
};

// The visible box of the part of the image inside the area.
REC2 ScanVisibleBox(const SImage& image, const REC2& area) {
    EDGES edges;
    for (int y = area.y; y < area.y + area.h; y++) {
        const uint8_t* row =
            image.pixels.get() + int64_t(y) * image.stride + int64_t(area.x) * kBytesPerPixel;
        if (HasVisiblePixel(row, area.w))
            edges.Add(y, area.x + FindFirstVisible(row, area.w),
                      area.x + FindVisibleEnd(row, area.w));
    }
    return edges.ToBox();
}

// Source over of the pixels [first, end) of the layer's row ly onto the same
// pixels of the composite's row y. Opaque runs are plain copies, which is what
// blending them gives; the rest goes through SImage's own blending.
void BlendRowSpan(SImage& composite, int y, const SImage& layer, int ly, int first, int end) {
    const uint8_t* from = layer.pixels.get() + int64_t(ly) * layer.stride;
    uint8_t* to = composite.pixels.get() + int64_t(y) * composite.stride;
    auto alphaAt = [from](int x) { return from[size_t(x) * kBytesPerPixel + kAlpha]; };
    for (int x = first; x < end;) {
        const uint8_t alpha = alphaAt(x);
        int run = x + 1;
        while (run < end && (alphaAt(run) == kOpaque) == (alpha == kOpaque) &&
               (alphaAt(run) == 0) == (alpha == 0))
            run++;
        if (alpha == kOpaque)
            std::memcpy(to + size_t(x) * kBytesPerPixel, from + size_t(x) * kBytesPerPixel,
                        size_t(run - x) * kBytesPerPixel);
        else if (alpha != 0)
            composite.AlphaBlit(x, y, &layer, x, ly, run - x, 1);
        x = run;
    }
}

// Adds the layer's row ly as row y of the stack: its visible span grows the
// box and blends while the scan has the row in cache. Pixels of alpha 0 leave
// the composite as it is, so only visible spans blend.
void AddRow(SImage& composite, int y, const SImage& layer, int ly, EDGES& edges) {
    const uint8_t* row = layer.pixels.get() + int64_t(ly) * layer.stride;
    const bool opaque = layer.kind == SImage::kKindOpaque;
    if (!opaque && !HasVisiblePixel(row, layer.width)) return;
    const int first = opaque ? 0 : FindFirstVisible(row, layer.width);
    const int end = opaque ? layer.width : FindVisibleEnd(row, layer.width);
    edges.Add(y, first, end);
    if (y < composite.height && first < composite.width)
        BlendRowSpan(composite, y, layer, ly, first, std::min(end, composite.width));
}

// AddLayer of the picture in the file. A PNG of the common kind is decoded and
// blended a row at a time, so that the stack holds one picture beside the
// composite rather than two, and each row blends while it is in cache.
REC2 AddLayerFile(SImage& composite, const char* path) {
    SMem file;
    if (!composite.pixels || !path || !file.LoadFile(path)) return {};
    SImage row;
    EDGES edges;
    if (row.LoadRows(file.GetBuffer(), file.GetSize(),
                     [&](int y) { AddRow(composite, y, row, 0, edges); }))
        return edges.ToBox();
    SImage layer;
    if (!layer.Load(&file, kWhole)) return {};
    return AddLayer(composite, layer);
}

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

REC2 AddLayer(SImage& composite, const SImage& layer) {
    if (!composite.pixels || !layer.pixels) return {};
    EDGES edges;
    for (int y = 0; y < layer.height; y++)
        AddRow(composite, y, layer, y, edges);
    return edges.ToBox();
}

REC2 ComposeLayerFiles(const SStringArray& files, SImage& composite) {
    composite.Free();
    if (files.GetCount() == 0) return {};
    LoadLayerFile(files.GetAt(0).GetText(), composite);
    // Only where some layer shows can the composite show.
    REC2 reach = GetVisibleBox(composite);
    for (int i = 1; i < files.GetCount(); i++)
        reach = UniteBoxes(reach, AddLayerFile(composite, files.GetAt(i).GetText()));
    return GetVisibleBox(composite, reach);
}

REC2 GetVisibleBox(const SImage& image) {
    return GetVisibleBox(image, {0, 0, image.width, image.height});
}

REC2 GetVisibleBox(const SImage& image, const REC2& area) {
    if (!image.pixels) return {};
    const int64_t x0 = std::max<int64_t>(area.x, 0), y0 = std::max<int64_t>(area.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(area.x) + area.w, image.width);
    const int64_t y1 = std::min<int64_t>(int64_t(area.y) + area.h, image.height);
    if (x1 <= x0 || y1 <= y0) return {};
    const REC2 inside{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    return image.kind == SImage::kKindOpaque ? inside : ScanVisibleBox(image, inside);
}

REC2 UniteBoxes(const REC2& a, const REC2& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int right = int(std::max<int64_t>(int64_t(a.x) + a.w, int64_t(b.x) + b.w));
    const int bottom = int(std::max<int64_t>(int64_t(a.y) + a.h, int64_t(b.y) + b.h));
    return {left, top, right - left, bottom - top};
}

bool CutToBox(const SImage& source, const REC2& box, SImage& piece) {
    piece.Free();
    if (!source.pixels || box.w <= 0 || box.h <= 0) return false;
    const int64_t right = int64_t(box.x) + box.w, bottom = int64_t(box.y) + box.h;
    if (right <= 0 || bottom <= 0 || box.x >= source.width || box.y >= source.height) return false;
    if (!piece.Create(box.w, box.h, SImage::kKindAlpha)) return false;
    const int x0 = box.x < 0 ? 0 : box.x, y0 = box.y < 0 ? 0 : box.y;
    const int x1 = right > source.width ? source.width : int(right);
    const int y1 = bottom > source.height ? source.height : int(bottom);
    for (int y = y0; y < y1; y++) {
        const uint8_t* from =
            source.pixels.get() + int64_t(y) * source.stride + int64_t(x0) * kBytesPerPixel;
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
