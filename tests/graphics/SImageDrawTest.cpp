/*
 * Draws small known scenes into SImage objects and compares the resulting pixels with values
 * worked out by hand, covering plotting, lines, outlines, block copies, bitmap export and
 * histograms. A test gives an image its size and kind with Create, seeds pixels through SetPixel,
 * makes the drawing call and reads back through PixelAt. The expectations rest on the state Create
 * leaves: 0 in a 32 image, 0xFF000000 in a 24 one. Truncation in the blending arithmetic is part
 * of the expected results, so rounding instead would change them.
 */
#include "graphics/SImage.h"

#include <gtest/gtest.h>

#include "common/ImagePixels.h"

#include <set>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Points = std::set<std::pair<int, int>>;

// The pixels that are not 0.
Points Drawn(const SImage& image) {
    Points points;
    // The whole 32-bit value is tested, so this suits 32 images only: untouched pixels of a 24
    // image read 0xFF000000 and would all count as drawn.
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            if (PixelAt(image, x, y) != 0) points.insert({x, y});
    return points;
}

// Fills the image with values that encode their own position, so a copied pixel tells where it
// came from: x = 3, y = 2 gives 0xFF070203. Values stay distinct while both sides are at most 256,
// and none is 0, so a copy differs from an untouched pixel. ASSERT_TRUE needs a void function,
// hence the output parameter.
void Numbered(SImage& image, int width, int height) {
    ASSERT_TRUE(image.Create(width, height, 32));
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SetPixel(image, x, y, 0xFF070000u | uint32_t(y) << 8 | uint32_t(x));
}

TEST(SImagePlot, BlendsInSinglePrecision) {
    struct Case {
        int kind;
        uint32_t under, color, result;
    } cases[] = {
        {32, 0xFF000000, 0x80FFFFFF, 0xFF808080}, // white at half over opaque black
        {32, 0x00000000, 0x80FFFFFF, 0x80FEFEFE}, // over nothing: 255 * a / a truncates
        {32, 0x40204080, 0x00FFFFFF, 0x40204080}, // alpha 0 draws nothing
        {32, 0x40204080, 0xFF0A0B0C, 0xFF0A0B0C}, // alpha 255 replaces
        {32, 0x80102030, 0x40F0E0D0, 0x9F696C70},
        {24, 0x00102030, 0x40F0E0D0, 0x00485058}, // opaque kind: alpha untouched
        {24, 0x00102030, 0xFF0A0B0C, 0xFF0A0B0C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.under << " under " << c.color);
        SImage image;
        ASSERT_TRUE(image.Create(2, 2, c.kind));
        SetPixel(image, 1, 1, c.under);
        image.PlotPixel(1, 1, c.color, 5, 9);
        EXPECT_EQ(PixelAt(image, 1, 1), c.result);
    }
}

TEST(SImagePlot, OutsideAndEmptyDrawNothing) {
    SImage image;
    ASSERT_TRUE(image.Create(3, 3, 32));
    // Valid coordinates run from 0 to 2, so these points lie one step past the left, right, top
    // and bottom edges.
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 3}})
        image.PlotPixel(x, y, 0xFFFFFFFF, 0, -1);
    EXPECT_TRUE(Drawn(image).empty());
    SImage empty;
    // Without a Create there are no pixels: plotting must simply return, while the line and
    // rectangle calls report false.
    empty.PlotPixel(0, 0, 0xFFFFFFFF, 0, -1);
    EXPECT_FALSE(empty.DrawLine(0, 0, 1, 1, 0xFFFFFFFF));
    EXPECT_FALSE(empty.DrawRect(nullptr, 0xFFFFFFFF));
}

// The longer axis advances one pixel at a time and the other follows the slope: from (0,0) to
// (3,1), y is 0.33 at x = 1 and 0.67 at x = 2, giving 0 and 1. Exact halves go to the smaller y,
// as in (4,0) to (0,2), where x = 1 has y = 1.5 and draws 1. Points is a sorted set, so drawing
// order doesn't matter. Parts off the image are dropped and the call still succeeds.
TEST(SImageLine, WalksEitherAxisWithBothEnds) {
    struct Case {
        int x0, y0, x1, y1;
        Points points;
    } cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3, 1, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
        {4, 0, 0, 2, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {2, 2, 2, 2, {{2, 2}}},
        {-2, 1, 1, 1, {{0, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
        SImage image;
        ASSERT_TRUE(image.Create(6, 6, 32));
        EXPECT_TRUE(image.DrawLine(c.x0, c.y0, c.x1, c.y1, 0xFFFFFFFF));
        EXPECT_EQ(Drawn(image), c.points);
    }
    SImage image;
    ASSERT_TRUE(image.Create(6, 6, 32));
    // A fully transparent line counts as success although it changes nothing.
    EXPECT_TRUE(image.DrawLine(0, 0, 5, 5, 0x00FFFFFF));
    EXPECT_TRUE(Drawn(image).empty());
}

TEST(SImageLine, RectangleOutlines) {
    SImage image;
    ASSERT_TRUE(image.Create(6, 6, 32));
    // Position, then width and height. The outline includes the far edge, so it spans x 1 to 4 and
    // y 1 to 3.
    REC2 rect{1, 1, 3, 2};
    ASSERT_TRUE(image.DrawRect(&rect, 0xFF0000FF));
    EXPECT_EQ(Drawn(image), (Points{{1, 1},
                                    {2, 1},
                                    {3, 1},
                                    {4, 1},
                                    {1, 2},
                                    {4, 2}, //
                                    {1, 3},
                                    {2, 3},
                                    {3, 3},
                                    {4, 3}}));
    // Corners are drawn once: a half-transparent colour shows no doubled corner.
    ASSERT_TRUE(image.Create(6, 6, 32));
    // The fresh image matters: over the opaque outline, this colour would give the same pixel
    // however often it was drawn. Over 0, a second pass would raise the alpha from 128 to about
    // 191.
    ASSERT_TRUE(image.DrawRect(&rect, 0x800000FF));
    EXPECT_EQ(PixelAt(image, 1, 1), PixelAt(image, 2, 1));
    EXPECT_EQ(PixelAt(image, 4, 3), PixelAt(image, 4, 2));
}

TEST(SImageBlit, NegativePositionsMoveTheBlock) {
    SImage source, image;
    Numbered(source, 4, 3);
    ASSERT_TRUE(image.Create(8, 8, 24));
    // A size of -1 takes the rest of the source, here 4 x 3.
    ASSERT_TRUE(image.Blit(-5, 2, &source, 0, 0, -1, -1));
    // The whole block lands at x = 0, alpha included, whatever the kinds.
    EXPECT_EQ(PixelAt(image, 0, 2), PixelAt(source, 0, 0));
    EXPECT_EQ(PixelAt(image, 3, 4), PixelAt(source, 3, 2));
    EXPECT_EQ(PixelAt(image, 4, 2), 0xFF000000u);
    // Cut to both images.
    ASSERT_TRUE(image.Blit(6, 7, &source, 1, 1, 10, 10));
    EXPECT_EQ(PixelAt(image, 6, 7), PixelAt(source, 1, 1));
    EXPECT_EQ(PixelAt(image, 7, 7), PixelAt(source, 2, 1));
    // A start equal to the width, in target or source, leaves nothing to copy and fails, unlike
    // AlphaBlit below.
    EXPECT_FALSE(image.Blit(8, 0, &source, 0, 0, -1, -1));
    EXPECT_FALSE(image.Blit(0, 0, &source, 4, 0, -1, -1));
    EXPECT_FALSE(image.Blit(0, 0, nullptr, 0, 0, -1, -1));
    // For a copy, width and height are exact counts: columns 2 to 3 and rows 1 to 2, so (3,2) is
    // the last pixel and lands at (1,1).
    REC2 rect{2, 1, 2, 2};
    ASSERT_TRUE(image.BlitRect(0, 0, &source, &rect));
    EXPECT_EQ(PixelAt(image, 1, 1), PixelAt(source, 3, 2));
    ASSERT_TRUE(image.BlitRect(4, 0, &source, nullptr));
    EXPECT_EQ(PixelAt(image, 7, 2), PixelAt(source, 3, 2));
    SImage empty;
    EXPECT_FALSE(image.BlitRect(0, 0, &empty, nullptr));
}

TEST(SImageBlit, AlphaBlitCutsWhatLiesOutside) {
    SImage source, image;
    Numbered(source, 8, 2);
    SetPixel(source, 6, 0, 0x00FFFFFF); // skipped
    SetPixel(source, 7, 0, 0x80FFFFFF); // blended
    ASSERT_TRUE(image.Create(10, 4, 32));
    // Unlike Blit, a negative position isn't moved to 0: source columns 0 to 4 fall off the left,
    // and 5, 6 and 7 land at x = 0, 1 and 2.
    ASSERT_TRUE(image.AlphaBlit(-5, 1, &source, 0, 0, -1, -1));
    EXPECT_EQ(PixelAt(image, 0, 1), PixelAt(source, 5, 0));
    EXPECT_EQ(PixelAt(image, 1, 1), 0u);
    EXPECT_EQ(PixelAt(image, 2, 1), 0x80FEFEFEu);
    EXPECT_EQ(PixelAt(image, 3, 1), 0u);
    EXPECT_EQ(PixelAt(image, 2, 2), PixelAt(source, 7, 1));
    // Past an edge: nothing to draw, still true.
    EXPECT_TRUE(image.AlphaBlit(10, 0, &source, 0, 0, -1, -1));
    EXPECT_TRUE(image.AlphaBlit(0, 0, &source, 8, 0, -1, -1));
    // A start left of the source cuts too instead of reading before it.
    ASSERT_TRUE(image.Create(10, 4, 32));
    // Source columns -2 to 1 are requested. The two missing ones still take up x = 0 and 1, so
    // column 0 lands at x = 2 and x = 4 is past the block.
    ASSERT_TRUE(image.AlphaBlit(0, 0, &source, -2, 0, 4, 1));
    EXPECT_EQ(PixelAt(image, 1, 0), 0u);
    EXPECT_EQ(PixelAt(image, 2, 0), PixelAt(source, 0, 0));
    EXPECT_EQ(PixelAt(image, 4, 0), 0u);
    EXPECT_FALSE(image.AlphaBlit(0, 0, nullptr, 0, 0, -1, -1));
}

TEST(SImageBitmap, PremultipliedBgra) {
    SImage image;
    ASSERT_TRUE(image.Create(4, 1, 32));
    SetPixel(image, 0, 0, 0xFF030201);
    SetPixel(image, 1, 0, 0x00FFFFFF);
    SetPixel(image, 2, 0, 0x80FF6432);
    SetPixel(image, 3, 0, 0x01FFFFFF);
    std::unique_ptr<uint8_t[]> bitmap = image.CreateBitmap();
    ASSERT_NE(bitmap, nullptr);
    // Bits 16 to 23 come out first and alpha last. Colours are scaled by alpha / 255 and
    // truncated: 0x80FF6432 gives 255, 100 and 50 times 128/255, so 128, 50 and 25.
    EXPECT_EQ(Bytes(bitmap.get(), bitmap.get() + 16),
              Bytes({3, 2, 1, 255, 0, 0, 0, 0, 128, 50, 25, 128, 1, 1, 1, 1}));
    // Changing the kind in place keeps the stored pixels. The same data now exports with alpha 255
    // and unscaled colours, even where the stored alpha is 0.
    image.kind = SImage::kKindOpaque;
    bitmap = image.CreateBitmap();
    EXPECT_EQ(Bytes(bitmap.get(), bitmap.get() + 8), Bytes({3, 2, 1, 255, 255, 255, 255, 255}));
    SImage empty;
    EXPECT_EQ(empty.CreateBitmap(), nullptr);
}

TEST(SImageHistogram, BarsOfTheLumaBins) {
    SImage image, target;
    ASSERT_TRUE(image.Create(4, 1, 32));
    // Luma 0 three times, luma 255 once.
    SetPixel(image, 3, 0, 0x00FFFFFF);
    ASSERT_TRUE(target.Create(256, 10, 32));
    // Bars stand on the bottom row, with height sqrt(count / largest count) times the target
    // height, truncated. The white pixel counts in bin 255 despite its alpha of 0.
    ASSERT_TRUE(image.DrawHistogram(&target));
    EXPECT_EQ(PixelAt(target, 0, 0), 0x00F8F8F8u); // the tallest bar fills the column
    EXPECT_EQ(PixelAt(target, 255, 4), 0u);        // sqrt(1/3) x 10 = 5 pixels
    EXPECT_EQ(PixelAt(target, 255, 5), 0x00F8F8F8u);
    EXPECT_EQ(PixelAt(target, 128, 9), 0u);
    // Two columns: bins 0 and 128; opaque targets keep their alpha.
    ASSERT_TRUE(target.Create(2, 4, 24));
    ASSERT_TRUE(image.DrawHistogram(&target));
    EXPECT_EQ(PixelAt(target, 0, 0), 0xFFF8F8F8u);
    // Column 1 of 2 shows bin 1 * 256 / 2 = 128, which is empty, so even its bottom row stays
    // untouched.
    EXPECT_EQ(PixelAt(target, 1, 3), 0xFF000000u);
    SImage empty;
    EXPECT_FALSE(image.DrawHistogram(&empty));
    EXPECT_FALSE(empty.DrawHistogram(&target));
}

// Large enough that the row workers count bands of it: each pixel counts once.
TEST(SImageHistogram, CountsEveryRowOfALargePictureOnce) {
    // The tall target makes a miscounted row visible: losing one white row gives sqrt(63/192) x
    // 1000 = 572, and losing one black row gives sqrt(64/191) x 1000 = 578.
    constexpr int kWidth = 512, kHeight = 256, kWhiteRows = 64, kBarSpace = 1000;
    SImage image, target;
    ASSERT_TRUE(image.Create(kWidth, kHeight, 32));
    for (int y = 0; y < kWhiteRows; y++)
        for (int x = 0; x < kWidth; x++)
            SetPixel(image, x, y, 0xFFFFFFFF);
    ASSERT_TRUE(target.Create(256, kBarSpace, 32));
    ASSERT_TRUE(image.DrawHistogram(&target));
    // 64 white rows beside 192 black ones: sqrt(1/3) x 1000 = 577 pixels.
    EXPECT_EQ(PixelAt(target, 0, 0), 0x00F8F8F8u);
    // The topmost bar pixel and the one above it pin the height to exactly 577.
    EXPECT_EQ(PixelAt(target, 255, kBarSpace - 577), 0x00F8F8F8u);
    EXPECT_EQ(PixelAt(target, 255, kBarSpace - 578), 0u);
}

} // namespace
