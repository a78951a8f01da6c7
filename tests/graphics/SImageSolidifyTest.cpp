/*
 * Compares SImage::Solidify, which gives fully transparent pixels the colour of visible ones and
 * leaves alpha alone, with the reference sweep SolidifyPlainSweep. Random images come first, where
 * both must agree byte for byte and on whether anything changed. Small images with hand-worked
 * results follow, then inputs that Solidify or SImageSolidify::Fill must turn down by returning
 * false.
 */
#include "graphics/SImageSolidify.h"

#include <gtest/gtest.h>

#include "common/ImagePixels.h"

#include <random>
#include <vector>

#include "common/SolidifyReference.h"
#include "graphics/SImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The casts to size_t come before the multiplications, so the offset is not computed in int. The
// pointer is valid only while the image keeps its buffer; one test reads through it again after
// Solidify, which has to work in place.
uint8_t* PixelBytes(SImage& image, int x, int y) {
    return image.pixels.get() + size_t(y) * size_t(image.stride) + size_t(x) * 4;
}

// Transparent pixels of random colour, a few of them visible.
void Sparse(SImage& image, int width, int height, uint32_t seed, int visiblePerMille) {
    ASSERT_TRUE(image.Create(width, height, SImage::kKindAlpha));
    std::mt19937 random(seed);
    for (int i = 0; i < image.byteSize; i += 4) {
        for (int c = 0; c < 3; c++)
            image.pixels[size_t(i + c)] = uint8_t(random());
        // Visible alpha is 1 to 255, never 0, so the per-mille share alone decides which pixels
        // lend colour. At 1000 the test always holds, which makes the 1x1 image visible.
        bool visible = int(random() % 1000) < visiblePerMille;
        image.pixels[size_t(i + 3)] = visible ? uint8_t(1 + random() % 255) : 0;
    }
}

TEST(SImageSolidify, EqualsThePlainSweep) {
    struct Case {
        int width, height, perMille;
    } cases[] = {{48, 48, 5},  {50, 64, 2}, {100, 37, 20}, {16, 16, 30},
                 {1, 1, 1000}, {64, 48, 1}, {130, 70, 8}};
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 3; seed++) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " seed " << seed);
            SImage image;
            Sparse(image, c.width, c.height, seed, c.perMille);
            // The copy has to be taken before Solidify runs, because both versions change their
            // pixels in place.
            Bytes expected = PixelsOf(image);
            bool changed = SolidifyPlainSweep(expected, c.width, c.height);
            EXPECT_EQ(image.Solidify(), changed);
            EXPECT_EQ(PixelsOf(image), expected);
        }
    }
}

TEST(SImageSolidify, OnePixelColoursEverything) {
    SImage image;
    ASSERT_TRUE(image.Create(48, 48, SImage::kKindAlpha));
    uint8_t* red = PixelBytes(image, 10, 10);
    red[0] = red[3] = 255;
    EXPECT_TRUE(image.Solidify());
    for (int i = 0; i < image.pixelCount; i++) {
        const uint8_t* pixel = image.pixels.get() + size_t(i) * 4;
        ASSERT_EQ(pixel[0], 255) << i;
        ASSERT_EQ(pixel[1] + pixel[2], 0) << i;
        // Only the seed at index 10 * 48 + 10 = 490 has alpha; colour spreads, visibility does
        // not.
        ASSERT_EQ(pixel[3], i == 10 * 48 + 10 ? 255 : 0) << i;
    }
}

TEST(SImageSolidify, NeighboursAverageWithinOneSweep) {
    SImage image;
    ASSERT_TRUE(image.Create(48, 48, SImage::kKindAlpha));
    uint8_t* red = PixelBytes(image, 0, 0);
    red[0] = red[3] = 255;
    uint8_t* blue = PixelBytes(image, 2, 0);
    blue[2] = blue[3] = 255;
    uint8_t* half = PixelBytes(image, 40, 40);
    half[1] = 200;
    half[3] = 128;
    EXPECT_TRUE(image.Solidify());
    // Pixel (1,0) lies between the two seeds: (255 + 0) / 2 = 127 in both channels, rounded down.
    EXPECT_EQ(Bytes(PixelBytes(image, 1, 0), PixelBytes(image, 1, 0) + 4), Bytes({127, 0, 127, 0}));
    EXPECT_EQ(Bytes(PixelBytes(image, 1, 1), PixelBytes(image, 1, 1) + 4), Bytes({127, 0, 127, 0}));
    // A half-transparent pixel keeps its colour and lends it.
    EXPECT_EQ(Bytes(half, half + 4), Bytes({0, 200, 0, 128}));
    // The neighbour gets the full 200, not a share scaled by the lender's alpha of 128.
    EXPECT_EQ(PixelBytes(image, 41, 41)[1], 200);
}

TEST(SImageSolidify, NothingToDo) {
    SImage opaque, full, empty, none;
    ASSERT_TRUE(opaque.Create(20, 20, SImage::kKindOpaque));
    // A zero alpha in an opaque image shows that the kind decides, not the bytes.
    opaque.pixels[3] = 0;
    EXPECT_FALSE(opaque.Solidify());
    EXPECT_EQ(opaque.pixels[3], 0);
    ASSERT_TRUE(full.Create(20, 20, SImage::kKindAlpha));
    for (int i = 0; i < full.byteSize; i++)
        full.pixels[size_t(i)] = 9;
    EXPECT_FALSE(full.Solidify());
    ASSERT_TRUE(empty.Create(48, 48, SImage::kKindAlpha));
    // Colour under alpha 0 is no source, so with nothing visible the 77 stays where it is.
    empty.pixels[0] = 77;
    EXPECT_FALSE(empty.Solidify());
    EXPECT_EQ(empty.pixels[0], 77);
    EXPECT_FALSE(none.Solidify());
}

TEST(SImageSolidify, FillRefusesBadSizes) {
    // 64 * 64 * 4 = 16384 bytes exceed what four-byte pixels need at 40x48, 48x50 or 32x64, so the
    // refusals are not about a short buffer.
    Bytes buffer(64 * 64 * 4, 255);
    SImageSolidify solidify;
    EXPECT_FALSE(solidify.Fill(buffer.data(), 40, 48, 40, 48));
    EXPECT_FALSE(solidify.Fill(buffer.data(), 48, 50, 48, 48));
    EXPECT_FALSE(solidify.Fill(buffer.data(), 32, 64, 32, 64));
    EXPECT_FALSE(solidify.Fill(nullptr, 48, 48, 48, 48));
}

} // namespace
