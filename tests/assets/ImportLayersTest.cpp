#include "assets/ImportLayers.h"

#include <gtest/gtest.h>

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
