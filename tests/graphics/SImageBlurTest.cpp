/*
 * Compares SImageBlur with a plain reference that sums each window directly, byte for byte. A blur
 * is set up for one size and radius and works in place, so the tests compute the expected bytes
 * from the image before they call Blur. Further tests pin down flat images, one-pixel rows and the
 * calls that must be refused without touching a pixel.
 */
#include "graphics/SImageBlur.h"

#include <gtest/gtest.h>

#include "common/ImagePixels.h"

#include <random>
#include <vector>

#include "common/BlurReference.h"
#include "graphics/SImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Alpha is random like the other channels. The same seed gives the same image, which lets a test
// build a second copy.
void Random(SImage& image, int width, int height, uint32_t seed) {
    ASSERT_TRUE(image.Create(width, height, SImage::kKindAlpha));
    std::mt19937 random(seed);
    for (int i = 0; i < image.byteSize; i++)
        image.pixels[size_t(i)] = uint8_t(random());
}

TEST(SImageBlur, EqualsTheDirectWindowSums) {
    // The cases include a radius beyond both sides (5 x 3 with 7) and images one pixel wide or
    // high, where windows hang over the edges.
    struct Case {
        int width, height, radius;
    } cases[] = {{17, 9, 1}, {17, 9, 3}, {30, 41, 20}, {5, 3, 7}, {1, 12, 2}, {64, 1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " radius " << c.radius);
        SImage image;
        Random(image, c.width, c.height, uint32_t(c.radius));
        Bytes expected = BlurByWindowSums(PixelsOf(image), c.width, c.height, c.radius);
        SImageBlur blur(c.width, c.height, c.radius);
        ASSERT_TRUE(blur.Blur(&image));
        EXPECT_EQ(PixelsOf(image), expected);
        // Set up once, it blurs any number of images of its size.
        Random(image, c.width, c.height, 99);
        expected = BlurByWindowSums(PixelsOf(image), c.width, c.height, c.radius);
        ASSERT_TRUE(blur.Blur(&image));
        EXPECT_EQ(PixelsOf(image), expected);
    }
}

TEST(SImageBlur, UniformImagesStayUniform) {
    SImage image;
    ASSERT_TRUE(image.Create(50, 30, SImage::kKindOpaque));
    for (int i = 0; i < image.byteSize; i += 4) {
        image.pixels[size_t(i)] = 90;
        image.pixels[size_t(i + 1)] = 180;
    }
    Bytes before = PixelsOf(image);
    SImageBlur blur(50, 30, 20);
    // The mean of equal pixels is that pixel, also where the window is cut off at an edge, so
    // rounding must not shift a single byte.
    ASSERT_TRUE(blur.Blur(&image));
    EXPECT_EQ(PixelsOf(image), before);
}

TEST(SImageBlur, OnePixelWideRowsDoNotChange) {
    // Every window of a one-pixel row holds that pixel: only the columns blur.
    SImage image, column;
    Random(image, 1, 20, 5);
    SImageBlur blur(1, 20, 3);
    ASSERT_TRUE(blur.Blur(&image));
    // Seed 5 again makes the same pixels that image held before it was blurred in place.
    Random(column, 1, 20, 5);
    Bytes expected = BlurByWindowSums(PixelsOf(column), 1, 20, 3);
    EXPECT_EQ(PixelsOf(image), expected);
}

TEST(SImageBlur, RefusesWhatItWasNotSetUpFor) {
    SImage image;
    Random(image, 10, 10, 1);
    Bytes before = PixelsOf(image);
    // One differs from the image by a single row, the other has a radius of 0.
    SImageBlur otherSize(10, 11, 2), noRadius(10, 10, 0);
    EXPECT_FALSE(otherSize.Blur(&image));
    EXPECT_FALSE(noRadius.Blur(&image));
    EXPECT_EQ(PixelsOf(image), before);
    SImageBlur blur(10, 10, 2);
    EXPECT_FALSE(blur.Blur(nullptr));
    SImage empty;
    EXPECT_FALSE(blur.Blur(&empty));
    blur.Free();
    // The size still fits, but after Free the object refuses it.
    EXPECT_FALSE(blur.Blur(&image));
    EXPECT_EQ(PixelsOf(image), before);
}

} // namespace
