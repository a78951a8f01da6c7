/*
 * Checks SImage's creation, resizing, cropping, mirroring, bounds and transparency on small images
 * whose results can be worked out by hand. Numbered writes a pixel's coordinates into its colour,
 * so a moved pixel tells where it came from. Many operations take an optional target: with one the
 * source must stay as it was, with null the image itself is replaced. The tests therefore often
 * run the target form first and the in-place form after it.
 */
#include "graphics/SImage.h"

#include <gtest/gtest.h>

#include "ImageChecks.h"
#include "common/ImagePixels.h"

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Every pixel holds its own position: red x, green y, blue 7, alpha 255.
void Numbered(SImage& image, int width, int height, int kind) {
    // ASSERT leaves only this helper, not the test that called it, so a failed Create is reported
    // and the test goes on.
    ASSERT_TRUE(image.Create(width, height, kind));
    // Positions are unique only up to 255 in both directions: x = 256 would run into the green
    // byte. The one wider image, 300x2, is used for sizes alone.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SetPixel(image, x, y, 0xFF070000u | uint32_t(y) << 8 | uint32_t(x));
}

TEST(SImageCreate, SizesAndBlankPixels) {
    SImage image;
    EXPECT_FALSE(image.Create(0, 5, 32));
    // A refused Create leaves the image empty rather than half set up.
    ExpectEmpty(image);
    ASSERT_TRUE(image.Create(4, 2, 24));
    EXPECT_EQ(image.kind, SImage::kKindOpaque);
    // Opaque images also use four bytes a pixel: 4 * 4 = 16 a row, and two rows make 32.
    EXPECT_EQ(image.stride, 16);
    EXPECT_EQ(image.byteSize, 32);
    EXPECT_EQ(image.pixelCount, 8);
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(PixelAt(image, i % 4, i / 4), 0xFF000000u);
    ASSERT_TRUE(image.Create(3, 1, 7)); // any kind but 32 is opaque
    EXPECT_EQ(image.kind, SImage::kKindOpaque);
    ASSERT_TRUE(image.Create(3, 1, 32));
    EXPECT_EQ(PixelAt(image, 2, 0), 0u);
    // 4 x 30000 x 30000 bytes pass the signed 32-bit range.
    EXPECT_FALSE(image.Create(30000, 30000, 32));
    // The 3x1 image from before is gone as well: a failed Create does not keep the old pixels.
    ExpectEmpty(image);
    // Freeing an image that is already empty must do no harm.
    image.Free();
    ExpectEmpty(image);
}

TEST(SImageResize, ProportionsAndTargets) {
    SImage image;
    Numbered(image, 40, 20, 32);
    SImage target;
    ASSERT_TRUE(image.Resize(-1, 10, &target, SImage::kFilterBilinear));
    // A side of -1 follows from the other one: 40 * 10 / 20 = 20 here, and 20 * 10 / 40 = 5 in the
    // next call.
    EXPECT_EQ(target.width, 20);
    EXPECT_EQ(target.height, 10);
    EXPECT_EQ(target.kind, SImage::kKindAlpha);
    ASSERT_TRUE(image.Resize(10, -1, &target, SImage::kFilterBicubic));
    EXPECT_EQ(target.height, 5);
    EXPECT_EQ(image.width, 40);
    // An unchanged size copies into the target and leaves the image alone.
    ASSERT_TRUE(image.Resize(40, 20, &target, SImage::kFilterBilinear));
    EXPECT_EQ(PixelsOf(target), PixelsOf(image));
    Bytes before = PixelsOf(image);
    // Without a target the image is resized in place, and at its own size no filter may alter a
    // byte.
    ASSERT_TRUE(image.Resize(40, 20, nullptr, SImage::kFilterBilinear));
    EXPECT_EQ(PixelsOf(image), before);
    // Both sides -1, or a side of 0, empty the target.
    EXPECT_FALSE(image.Resize(-1, -1, &target, 1));
    ExpectEmpty(target);
    EXPECT_FALSE(image.Resize(0, 7, &target, 1));
    // The failed calls emptied the target only; the source still has its pixels.
    EXPECT_NE(image.pixels, nullptr);
    // With both sides given the proportions are not kept: 40x20 becomes 80x20, with 80 * 4 = 320
    // bytes a row.
    ASSERT_TRUE(image.Resize(80, 20, nullptr, 1));
    EXPECT_EQ(image.width, 80);
    EXPECT_EQ(image.stride, 320);
    SImage empty;
    EXPECT_FALSE(empty.Resize(5, 5, nullptr, 1));
}

TEST(SImageResize, FitSize) {
    SImage image;
    Numbered(image, 100, 50, 24);
    // An image that already fits succeeds unchanged; FitSize does not enlarge.
    ASSERT_TRUE(image.FitSize(200));
    EXPECT_EQ(image.width, 100);
    ASSERT_TRUE(image.FitSize(45));
    EXPECT_EQ(image.width, 45);
    // The longer side becomes 45 and the other is rounded down: 50 * 45 / 100 = 22.5 gives 22. For
    // the upright image below, 30 * 45 / 90 = 15.
    EXPECT_EQ(image.height, 22);
    EXPECT_EQ(image.kind, SImage::kKindOpaque);
    Numbered(image, 30, 90, 32);
    ASSERT_TRUE(image.FitSize(45));
    EXPECT_EQ(image.width, 15);
    EXPECT_EQ(image.height, 45);
    EXPECT_FALSE(image.FitSize(-1));
    ExpectEmpty(image);
    // A side that would round to nothing empties it too.
    Numbered(image, 300, 2, 32);
    EXPECT_FALSE(image.FitSize(45));
    // 2 * 45 / 300 = 0.3 rounds down to a height of 0.
    ExpectEmpty(image);
}

TEST(SImageResize, Thumbnails) {
    // The picture is scaled to fit 320x180 and centred. 640x100 becomes 320x50 with (180 - 50) / 2
    // = 65 rows above; 100x400 becomes 45x180 with (320 - 45) / 2 = 137.5, rounded down to 137,
    // columns on the left. Unlike FitSize, it enlarges: 160x90 is doubled.
    struct Case {
        int width, height, kind;
        REC2 picture;
    } cases[] = {{640, 100, 32, {0, 65, 320, 50}},
                 {100, 400, 24, {137, 0, 45, 180}},
                 {320, 180, 32, {0, 0, 320, 180}},
                 {160, 90, 32, {0, 0, 320, 180}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SImage image;
        ASSERT_TRUE(image.Create(c.width, c.height, c.kind));
        // Equal bytes, alpha included, stay equal under scaling, so the expected picture colour is
        // 0xC8 (200) four times whatever the filter does.
        for (int i = 0; i < image.byteSize; i++)
            image.pixels[size_t(i)] = 200;
        ASSERT_TRUE(image.CreateThumbnail());
        EXPECT_EQ(image.width, 320);
        EXPECT_EQ(image.height, 180);
        EXPECT_EQ(image.kind, c.kind);
        const REC2& r = c.picture;
        uint32_t outside = c.kind == 32 ? 0 : 0xFF000000u;
        EXPECT_EQ(PixelAt(image, r.x, r.y), 0xC8C8C8C8u);
        // The last column and row are inside the picture, for the narrow case 137 + 45 - 1 = 181.
        EXPECT_EQ(PixelAt(image, r.x + r.w - 1, r.y + r.h - 1), 0xC8C8C8C8u);
        // Around the picture: the blank of the kind.
        if (r.x > 0) {
            EXPECT_EQ(PixelAt(image, r.x - 1, 90), outside);
        }
        if (r.y > 0) {
            EXPECT_EQ(PixelAt(image, 160, r.y - 1), outside);
            EXPECT_EQ(PixelAt(image, 160, r.y + r.h), outside);
        }
    }
    SImage empty;
    EXPECT_FALSE(empty.CreateThumbnail());
}

TEST(SImageCrop, CopiesTheInsideAndClearsTheRest) {
    SImage image, target;
    Numbered(image, 6, 4, 24);
    // The rectangle covers columns 4 to 7 and rows -1 to 1 of a 6x4 image, so only columns 4 and 5
    // of rows 0 and 1 hold pixels. Target pixel (1,2) is image pixel (1 + 4, 2 - 1) = (5,1).
    REC2 rect{4, -1, 4, 3};
    ASSERT_TRUE(image.Crop(&rect, &target));
    EXPECT_EQ(target.width, 4);
    EXPECT_EQ(target.height, 3);
    EXPECT_EQ(target.kind, SImage::kKindOpaque);
    EXPECT_EQ(PixelAt(target, 0, 0), 0xFF000000u); // above the image: opaque black
    EXPECT_EQ(PixelAt(target, 0, 1), 0xFF070004u);
    EXPECT_EQ(PixelAt(target, 1, 2), 0xFF070105u);
    EXPECT_EQ(PixelAt(target, 2, 1), 0xFF000000u); // right of the image
    EXPECT_EQ(image.width, 6);
    ASSERT_TRUE(image.Crop(&rect, nullptr));
    // Cropping in place must match the target form; this works because the first crop left the
    // source whole.
    EXPECT_EQ(PixelsOf(image), PixelsOf(target));
}

TEST(SImageCrop, EmptyOrOutsideRectanglesEmptyTheTarget) {
    // In turn: right of the image, ending just before column 0, zero width, negative height.
    const REC2 rects[] = {{10, 0, 3, 3}, {-3, 0, 3, 3}, {0, 0, 0, 2}, {1, 1, 2, -1}};
    for (const REC2& rect : rects) {
        SCOPED_TRACE(testing::Message()
                     << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h);
        SImage image, target;
        Numbered(image, 6, 4, 32);
        // The target starts with pixels so that emptying it can be seen.
        Numbered(target, 2, 2, 32);
        // An empty result still counts as success; only the null rectangle below returns false.
        EXPECT_TRUE(image.Crop(&rect, &target));
        ExpectEmpty(target);
        EXPECT_EQ(image.width, 6);
        EXPECT_TRUE(image.Crop(&rect, nullptr));
        ExpectEmpty(image);
    }
    SImage image;
    Numbered(image, 2, 2, 32);
    EXPECT_FALSE(image.Crop(nullptr, nullptr));
}

TEST(SImageMirror, RowsSwapEndForEnd) {
    SImage image;
    Numbered(image, 3, 2, 32);
    ASSERT_TRUE(image.MirrorHorizontal());
    // Column 0 now holds old column 2, while the row byte stays 1. With a width of 3 the middle
    // pixel keeps its place.
    EXPECT_EQ(PixelAt(image, 0, 1), 0xFF070102u);
    EXPECT_EQ(PixelAt(image, 2, 1), 0xFF070100u);
    SImage empty;
    EXPECT_FALSE(empty.MirrorHorizontal());
}

TEST(SImageBounds, OpaqueBoundsOnChosenSides) {
    SImage image;
    ASSERT_TRUE(image.Create(10, 8, 32));
    // Alpha 1 is enough to count as visible.
    SetPixel(image, 3, 2, 0x01000000);
    SetPixel(image, 6, 5, 0xFF00FF00);
    // Columns 3 to 6 and rows 2 to 5 make 4x4. Sides not asked for keep the image's own edge, as
    // the next two checks show: left alone gives a width of 10 - 3 = 7.
    EXPECT_EQ(image.GetOpaqueBounds(true, SImage::kSidesAll), (REC2{3, 2, 4, 4}));
    EXPECT_EQ(image.GetOpaqueBounds(true, SImage::kSideTop | SImage::kSideBottom),
              (REC2{0, 2, 10, 4}));
    EXPECT_EQ(image.GetOpaqueBounds(true, SImage::kSideLeft), (REC2{3, 0, 7, 8}));
    EXPECT_EQ(image.width, 10);
    // With false the image is cropped to the bounds as well, so the old pixel (6,5) is found at (6
    // - 3, 5 - 2) = (3,3).
    EXPECT_EQ(image.GetOpaqueBounds(false, SImage::kSidesAll), (REC2{3, 2, 4, 4}));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(PixelAt(image, 3, 3), 0xFF00FF00u);
}

TEST(SImageBounds, FullyTransparentImages) {
    SImage image;
    ASSERT_TRUE(image.Create(5, 5, 32));
    EXPECT_EQ(image.GetOpaqueBounds(true, SImage::kSidesAll), (REC2{}));
    EXPECT_EQ(image.width, 5);
    // No side chosen: the whole image, even without a visible pixel.
    EXPECT_EQ(image.GetOpaqueBounds(true, 0), (REC2{0, 0, 5, 5}));
    EXPECT_EQ(image.GetOpaqueBounds(false, SImage::kSidesAll), (REC2{}));
    ExpectEmpty(image);
    // Asking again on the now empty image must give the same empty rectangle.
    EXPECT_EQ(image.GetOpaqueBounds(false, SImage::kSidesAll), (REC2{}));
}

TEST(SImageTransparency, InsetFrames) {
    SImage image;
    ASSERT_TRUE(image.Create(6, 6, 32));
    for (int i = 3; i < image.byteSize; i += 4)
        image.pixels[size_t(i)] = 255;
    EXPECT_FALSE(image.HasTransparency(0));
    SetPixel(image, 0, 3, 0x80FFFFFF);
    EXPECT_TRUE(image.HasTransparency(0));
    // An inset of 1 leaves columns 1 to 4, so the half-transparent pixel in column 0 is no longer
    // seen.
    EXPECT_FALSE(image.HasTransparency(1));
    // Alpha 0xFE, one below opaque, already counts, and (2,3) is still inside at an inset of 2.
    SetPixel(image, 2, 3, 0xFEFFFFFF);
    EXPECT_TRUE(image.HasTransparency(2));
    EXPECT_FALSE(image.HasTransparency(3)); // 3 >= 6 - 3: nothing left inside
    // The kind outranks the bytes: the two pixels just set are still there, yet the answer is
    // false.
    image.kind = SImage::kKindOpaque;
    EXPECT_FALSE(image.HasTransparency(0));
    EXPECT_FALSE(image.HasTransparency(-2));
}

} // namespace
