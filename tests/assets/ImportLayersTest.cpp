#include "assets/ImportLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/TempTree.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "graphics/SImage.h"

namespace {

// A transparent picture with the pixels of the rectangle (both corners included)
// at the alpha given.
void Paint(SImage& image, int width, int height, const REC2& drawn, uint8_t alpha) {
    ASSERT_TRUE(image.Create(width, height, SImage::kKindAlpha));
    for (int y = drawn.y; y < drawn.y + drawn.h; y++)
        for (int x = drawn.x; x < drawn.x + drawn.w; x++) {
            uint8_t* pixel = &image.pixels[size_t(y) * image.stride + size_t(x) * 4];
            pixel[0] = uint8_t(x);
            pixel[1] = uint8_t(y);
            pixel[2] = 7;
            pixel[3] = alpha;
        }
}

} // namespace

TEST(ImportLayers, TheBoxOfTheStackCoversEveryLayer) {
    SImage first, second, composite;
    Paint(first, 40, 30, {10, 5, 4, 3}, 255);
    Paint(second, 60, 60, {12, 8, 30, 30}, 1);
    StartComposite(composite, first);
    AddLayer(composite, second);
    EXPECT_EQ(composite.width, 40) << "file 0 gives the size";
    EXPECT_EQ(GetVisibleBox(composite), (REC2{10, 5, 30, 25}));
    SImage empty;
    EXPECT_EQ(GetVisibleBox(empty), (REC2{}));
    Paint(empty, 5, 5, {0, 0, 0, 0}, 0);
    EXPECT_EQ(GetVisibleBox(empty), (REC2{}));
    SImage none;
    StartComposite(composite, none);
    AddLayer(composite, second);
    EXPECT_EQ(composite.pixels, nullptr) << "nothing stacks on a first file that did not load";
}

TEST(ImportLayers, CutsTakeTheBoxAndAreTransparentOutsideTheSource) {
    SImage source, piece;
    Paint(source, 20, 10, {0, 0, 20, 10}, 200);
    ASSERT_TRUE(CutToBox(source, {15, 6, 10, 8}, piece));
    EXPECT_EQ(piece.width, 10);
    EXPECT_EQ(piece.height, 8);
    EXPECT_EQ(piece.pixels[0], 15);
    EXPECT_EQ(piece.pixels[1], 6);
    EXPECT_EQ(piece.pixels[3], 200);
    EXPECT_EQ(piece.pixels[size_t(3) * piece.stride + 5 * 4 + 3], 0) << "outside the source";
    for (const REC2& miss : {REC2{20, 0, 5, 5}, REC2{-5, 0, 5, 5}, REC2{0, 0, 0, 4}})
        EXPECT_FALSE(CutToBox(source, miss, piece));
    EXPECT_EQ(piece.pixels, nullptr);
    ASSERT_TRUE(CutToBox(source, {0, 0, 2, 2}, piece));
    const SString md5 = GetPngMd5(piece);
    EXPECT_EQ(md5.GetLength(), 32);
    EXPECT_STREQ(md5.GetText(), md5.Lower().GetText());
    piece.pixels[0] ^= 1;
    EXPECT_STRNE(GetPngMd5(piece).GetText(), md5.GetText());
}

namespace {

// A picture of the kind, transparent (or as Create leaves an opaque one), with
// a scatter of pixels in the rectangle: alpha 0, 255 and in between, in runs,
// so that every kind of span meets every other.
void Scatter(SImage& image, int width, int height, int kind, const REC2& drawn, uint32_t seed) {
    ASSERT_TRUE(image.Create(width, height, kind));
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    constexpr uint8_t kAlphas[] = {0, 255, 1, 128, 254};
    for (int y = drawn.y; y < drawn.y + drawn.h; y++)
        for (int x = drawn.x; x < drawn.x + drawn.w;) {
            const uint8_t alpha = kAlphas[next() % std::size(kAlphas)];
            for (int run = int(next() % 5) + 1; run > 0 && x < drawn.x + drawn.w; run--, x++) {
                uint8_t* pixel = &image.pixels[size_t(y) * image.stride + size_t(x) * 4];
                pixel[0] = uint8_t(next());
                pixel[1] = uint8_t(next());
                pixel[2] = uint8_t(next());
                if (kind == SImage::kKindAlpha) pixel[3] = alpha;
            }
        }
}

// The box of the pixels of alpha other than 0 inside the area, pixel by pixel.
REC2 VisibleBoxByPixels(const SImage& image, const REC2& area) {
    if (image.kind == SImage::kKindOpaque) return area;
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    for (int y = area.y; y < area.y + area.h; y++)
        for (int x = area.x; x < area.x + area.w; x++)
            if (image.pixels[size_t(y) * image.stride + size_t(x) * 4 + 3] != 0) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    return right < 0 ? REC2{} : REC2{left, top, right - left, bottom - top};
}

} // namespace

// Stacking skips what cannot change the picture; the result must still be that
// of blending every pixel of the layer.
TEST(ImportLayers, AddingALayerGivesTheBytesOfBlendingAllOfIt) {
    struct CASE {
        const char* name;
        int width, height, kind; // the composite
        int layerWidth, layerHeight, layerKind;
        REC2 drawn; // where the layer has pixels
    };
    constexpr int alpha = SImage::kKindAlpha, opaque = SImage::kKindOpaque;
    const CASE cases[] = {
        {"same size", 64, 40, alpha, 64, 40, alpha, {5, 3, 50, 30}},
        {"odd width, last column", 33, 9, alpha, 33, 9, alpha, {20, 0, 13, 9}},
        {"first column only", 17, 5, alpha, 17, 5, alpha, {0, 1, 1, 3}},
        {"one pixel wide", 1, 7, alpha, 1, 7, alpha, {0, 0, 1, 7}},
        {"layer larger", 30, 20, alpha, 47, 31, alpha, {10, 8, 37, 23}},
        {"layer only outside", 30, 20, alpha, 47, 31, alpha, {31, 21, 16, 10}},
        {"layer smaller", 50, 50, alpha, 21, 13, alpha, {0, 0, 21, 13}},
        {"opaque composite", 40, 12, opaque, 40, 12, alpha, {3, 2, 35, 9}},
        {"opaque layer", 40, 12, alpha, 45, 10, opaque, {3, 2, 35, 7}},
        {"empty layer", 40, 12, alpha, 40, 12, alpha, {0, 0, 0, 0}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= 4; seed++) {
            SImage layer, fast, blended;
            Scatter(layer, c.layerWidth, c.layerHeight, c.layerKind, c.drawn, seed);
            Scatter(fast, c.width, c.height, c.kind, {0, 0, c.width, c.height}, seed + 100);
            StartComposite(blended, fast);
            ASSERT_TRUE(blended.AlphaBlit(0, 0, &layer, 0, 0, -1, -1));
            const REC2 box = AddLayer(fast, layer);
            EXPECT_EQ(box, VisibleBoxByPixels(layer, {0, 0, layer.width, layer.height}));
            ASSERT_EQ(fast.byteSize, blended.byteSize);
            EXPECT_EQ(std::memcmp(fast.pixels.get(), blended.pixels.get(), size_t(fast.byteSize)),
                      0)
                << "seed " << seed;
        }
    }
}

TEST(ImportLayers, TheVisibleBoxOfAnAreaCountsOnlyItsPixels) {
    SImage image;
    Scatter(image, 45, 30, SImage::kKindAlpha, {4, 6, 33, 19}, 7);
    const REC2 areas[] = {{0, 0, 45, 30}, {5, 7, 1, 1},   {4, 6, 33, 19}, {9, 3, 17, 25},
                          {36, 0, 9, 30}, {0, 24, 45, 6}, {37, 25, 8, 5}, {3, 10, 2, 9}};
    for (const REC2& area : areas) {
        SCOPED_TRACE(testing::Message()
                     << area.x << "," << area.y << " " << area.w << "x" << area.h);
        EXPECT_EQ(GetVisibleBox(image, area), VisibleBoxByPixels(image, area));
    }
    EXPECT_EQ(GetVisibleBox(image, {-5, -5, 8, 8}), (REC2{})) << "clipped to the picture first";
}

namespace {

// A layer file of the stack: a scatter of pixels of the kind in the rectangle,
// written as the format says.
struct LAYER_FILE {
    enum FORMAT { kPng, kGreyPng, kJpeg, kDamagedPng, kMissing };
    int width, height, kind;
    REC2 drawn;
    FORMAT format;
};

class ImportLayerFiles : public TempTree {
protected:
    // The files written, as the import sheet lists them.
    SStringArray Write(const std::vector<LAYER_FILE>& layers) {
        SStringArray files;
        for (size_t i = 0; i < layers.size(); i++) {
            const LAYER_FILE& layer = layers[i];
            const std::string name = "L" + std::to_string(i);
            files.Add(Path(name).c_str());
            if (layer.format == LAYER_FILE::kMissing) continue;
            SImage picture;
            Scatter(picture, layer.width, layer.height, layer.kind, layer.drawn, uint32_t(i + 1));
            SMem bytes;
            EXPECT_TRUE(
                layer.format == LAYER_FILE::kJpeg
                    ? picture.SaveJpeg(&bytes, nullptr)
                    : picture.SavePng(&bytes, nullptr, layer.format == LAYER_FILE::kGreyPng));
            std::string content(reinterpret_cast<const char*>(bytes.GetBuffer()),
                                size_t(bytes.GetSize()));
            // A byte of the image data changed: its checksum no longer agrees.
            if (layer.format == LAYER_FILE::kDamagedPng) content[content.size() / 2] ^= 0x10;
            MakeFile(name, content);
        }
        return files;
    }
};

// The stack as whole pictures make it: each file decoded, then blended.
REC2 StackWholePictures(const SStringArray& files, SImage& composite) {
    LoadLayerFile(files.GetAt(0).GetText(), composite);
    REC2 reach = GetVisibleBox(composite);
    for (int i = 1; i < files.GetCount(); i++) {
        SImage layer;
        LoadLayerFile(files.GetAt(i).GetText(), layer);
        reach = UniteBoxes(reach, AddLayer(composite, layer));
    }
    return GetVisibleBox(composite, reach);
}

} // namespace

// Further layers are decoded and blended a row at a time where their format
// allows, whole otherwise; the stack must be the same either way.
TEST_F(ImportLayerFiles, StackingFilesGivesTheBytesOfStackingTheirPictures) {
    constexpr int alpha = SImage::kKindAlpha, opaque = SImage::kKindOpaque;
    using F = LAYER_FILE;
    const struct {
        const char* name;
        std::vector<LAYER_FILE> layers;
    } cases[] = {
        {"layers of the canvas",
         {{64, 40, alpha, {5, 3, 20, 9}, F::kPng},
          {64, 40, alpha, {30, 10, 33, 29}, F::kPng},
          {64, 40, alpha, {0, 0, 64, 40}, F::kPng}}},
        {"opaque and grey layers",
         {{48, 30, alpha, {2, 2, 10, 10}, F::kPng},
          {40, 20, opaque, {0, 0, 40, 20}, F::kPng},
          {48, 30, alpha, {20, 5, 27, 24}, F::kGreyPng},
          {45, 33, opaque, {0, 0, 45, 33}, F::kGreyPng}}},
        {"larger and smaller layers",
         {{50, 50, alpha, {10, 10, 5, 5}, F::kPng},
          {71, 63, alpha, {40, 45, 31, 18}, F::kPng},
          {21, 13, alpha, {0, 0, 21, 13}, F::kPng}}},
        {"an opaque canvas",
         {{33, 17, opaque, {0, 0, 33, 17}, F::kPng}, {33, 17, alpha, {1, 1, 31, 15}, F::kPng}}},
        {"a JPEG layer, decoded whole",
         {{32, 24, alpha, {4, 4, 8, 8}, F::kPng}, {32, 24, opaque, {0, 0, 32, 24}, F::kJpeg}}},
        {"damaged and missing layers add nothing",
         {{40, 30, alpha, {3, 4, 10, 10}, F::kPng},
          {40, 30, alpha, {0, 0, 40, 30}, F::kDamagedPng},
          {40, 30, alpha, {0, 0, 40, 30}, F::kMissing},
          {40, 30, alpha, {20, 15, 10, 10}, F::kPng}}},
        {"no canvas",
         {{40, 30, alpha, {0, 0, 4, 4}, F::kMissing}, {40, 30, alpha, {0, 0, 4, 4}, F::kPng}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SStringArray files = Write(c.layers);
        SImage stacked, expected;
        const REC2 box = ComposeLayerFiles(files, stacked);
        EXPECT_EQ(box, StackWholePictures(files, expected));
        ASSERT_EQ(stacked.byteSize, expected.byteSize);
        EXPECT_EQ(stacked.kind, expected.kind);
        if (expected.pixels) {
            EXPECT_EQ(
                std::memcmp(stacked.pixels.get(), expected.pixels.get(), size_t(expected.byteSize)),
                0);
        }
    }
    SImage stacked;
    EXPECT_EQ(ComposeLayerFiles(SStringArray(), stacked), (REC2{}));
    EXPECT_EQ(stacked.pixels, nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                              void (*onFree)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* block);
}

namespace {

std::atomic<bool> HeapWatched{false};
std::atomic<int64_t> HeapHeld{0}, HeapPeak{0};

void OnHeapMalloc(const volatile void*, size_t size) {
    if (!HeapWatched) return;
    const int64_t held = HeapHeld += int64_t(size);
    int64_t peak = HeapPeak;
    while (held > peak && !HeapPeak.compare_exchange_weak(peak, held)) {
    }
}

void OnHeapFree(const volatile void* block) {
    if (HeapWatched) HeapHeld -= int64_t(__sanitizer_get_allocated_size(block));
}

// While it lives, the most heap bytes held at once beyond those held when it
// was made, as the address sanitizer reports every allocation and release.
class HeapRise {
public:
    HeapRise() {
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(OnHeapMalloc, OnHeapFree) != 0;
        EXPECT_TRUE(installed);
        HeapHeld = HeapPeak = 0;
        HeapWatched = true;
    }
    ~HeapRise() { HeapWatched = false; }
    HeapRise(const HeapRise&) = delete;
    HeapRise& operator=(const HeapRise&) = delete;
    int64_t GetPeak() const { return HeapPeak; }
};

} // namespace
#endif

// The stack of large layers holds the composite and one layer's decoding at
// most: a second whole picture beside them would pass the heap's kept bound on
// canvases of 1920 x 1080 and be faulted in again at every import.
TEST_F(ImportLayerFiles, StackingHoldsOneLayersDecodingBesideTheComposite) {
#if defined(__SANITIZE_ADDRESS__)
    constexpr int width = 400, height = 300;
    constexpr int64_t picture = int64_t(width) * height * 4;
    std::vector<LAYER_FILE> layers;
    for (int i = 0; i < 4; i++)
        layers.push_back(
            {width, height, SImage::kKindAlpha, {20 * i, 10 * i, 120, 90}, LAYER_FILE::kPng});
    const SStringArray files = Write(layers);
    SImage stacked;
    int64_t peak = 0;
    {
        HeapRise rise;
        ComposeLayerFiles(files, stacked);
        peak = rise.GetPeak();
    }
    ASSERT_NE(stacked.pixels, nullptr);
    // The composite and a layer's inflated rows (a byte more a row) with its
    // file: a decoded layer beside them would make three pictures.
    EXPECT_LT(peak, picture * 3) << "held at once: " << peak << " bytes, a picture is " << picture;
#else
    GTEST_SKIP() << "the heap is watched through the address sanitizer";
#endif
}
