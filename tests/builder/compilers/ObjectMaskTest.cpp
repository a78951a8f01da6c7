/*
 * Checks WriteMaskFromImage on pictures made in memory. The game stream gets a 32-bit byte count
 * and, if there are mask bits, a slot with their position in the graphics stream, where one bit
 * per pixel is appended, set only for alpha 255. A picture with no clear pixel succeeds without
 * any bits; one without pixels fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/compilers/ObjectMask.h"
#include "common/MemText.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"

namespace {

TEST(ObjectMaskTest, BitsFollowFullyOpaquePixels) {
    struct CASE {
        const char* name;
        int width;
        int height;
        int kind;
        std::vector<int> clearPixels; // alpha 0; the rest 255
        std::vector<int> halfPixels;  // alpha 128
        bool result;
        std::string game;     // after the slot: empty
        std::string graphics; // the mask bits
    };
    // Bits run row by row from the highest bit down, and the last byte is filled up with zeros.
    // Nine pixels with pixel 4 clear give 1111 0111 1, so F7 80; three with the first at alpha 128
    // give 011, so 60.
    const CASE cases[] = {
        {"one transparent pixel of nine",
         3,
         3,
         SImage::kKindAlpha,
         {4},
         {},
         true,
         std::string("\x02\0\0\0", 4),
         std::string("\xF7\x80", 2)},
        {"half transparency counts as clear",
         3,
         1,
         SImage::kKindAlpha,
         {},
         {0},
         true,
         std::string("\x01\0\0\0", 4),
         std::string("\x60", 1)},
        {"fully opaque", 4, 4, SImage::kKindAlpha, {}, {}, true, std::string(4, '\0'), ""},
        {"an opaque kind", 4, 4, SImage::kKindOpaque, {}, {}, true, std::string(4, '\0'), ""},
        {"16 x 16 in one chunk",
         16,
         16,
         SImage::kKindAlpha,
         {255},
         {},
         true,
         std::string("\x20\0\0\0", 4),
         std::string(31, '\xFF') + '\xFE'},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SImage image;
        ASSERT_TRUE(image.Create(c.width, c.height, c.kind));
        for (int i = 0; i < image.pixelCount; i++)
            image.pixels[size_t(i * 4 + 3)] = 255;
        for (int i : c.clearPixels)
            image.pixels[size_t(i * 4 + 3)] = 0;
        for (int i : c.halfPixels)
            image.pixels[size_t(i * 4 + 3)] = 128;
        SMem game;
        SMem graphics;
        // Two bytes in front make the expected slot 2, so a position counted from the start of the
        // mask would be noticed.
        graphics.Write("ab", 2);
        // A value no case produces, to show that the count is left alone when no bits are written.
        uint32_t count = 99;
        EXPECT_EQ(WriteMaskFromImage(game, graphics, &image, &count), c.result);
        const std::string written = BytesOf(game);
        ASSERT_GE(written.size(), 4u);
        EXPECT_EQ(written.substr(0, 4), c.game);
        EXPECT_EQ(BytesOf(graphics), "ab" + c.graphics);
        if (c.graphics.empty()) {
            EXPECT_EQ(written.size(), 4u);
            EXPECT_EQ(count, 99u);
            continue;
        }
        EXPECT_EQ(written.substr(4), std::string("\x02\0\0\0\0\0", 6)) << "slot at the bits";
        EXPECT_EQ(game.GetOffsets(), std::vector<int32_t>{4});
        EXPECT_EQ(count, c.graphics.size());
    }
    SMem game;
    SMem graphics;
    SImage empty;
    EXPECT_FALSE(WriteMaskFromImage(game, graphics, &empty, nullptr));
    EXPECT_FALSE(WriteMaskFromImage(game, graphics, nullptr, nullptr));
    // Each of the two failed calls has still written its count of 0, four bytes apiece.
    EXPECT_EQ(BytesOf(game), std::string(8, '\0'));
}

} // namespace
