/*
 * Checks cursor handles: system cursors are shared and cannot be destroyed, made ones give back
 * their picture and hot spot, and bad pictures give none. The last test checks how AND and XOR
 * masks turn into the display's data and mask bits.
 */
#include "platform/Cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Cursor, SystemCursorsAreSharedAndStay) {
    platform::HCURSOR arrow = platform::LoadSystemCursor(platform::SystemCursor::Arrow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(platform::LoadSystemCursor(platform::SystemCursor::Arrow), arrow);
    platform::HCURSOR wait = platform::LoadSystemCursor(platform::SystemCursor::Wait);
    EXPECT_NE(wait, arrow);
    EXPECT_FALSE(platform::DestroyCursor(arrow));
    EXPECT_FALSE(platform::DestroyCursor(nullptr));
    platform::CURSORINFO info;
    ASSERT_TRUE(platform::GetCursorInfo(wait, info));
    EXPECT_TRUE(info.system);
    EXPECT_EQ(info.kind, platform::SystemCursor::Wait);
    EXPECT_FALSE(platform::GetCursorInfo(nullptr, info));
}

TEST(Cursor, MadeCursorsKeepTheirPictureAndHotSpot) {
    // One bit a pixel, so a row of 32 takes 4 bytes. Each mask is changed at a different byte, so
    // mixing them up would show.
    std::vector<uint8_t> andMask(4 * 32, 0xFF), xorMask(4 * 32, 0);
    andMask[0] = 0x7F;
    xorMask[5] = 0x80;
    platform::HCURSOR cursor = platform::CreateCursor(7, 3, 32, 32, andMask.data(), xorMask.data());
    ASSERT_NE(cursor, nullptr);
    platform::CURSORINFO info;
    ASSERT_TRUE(platform::GetCursorInfo(cursor, info));
    EXPECT_FALSE(info.system);
    EXPECT_EQ(info.hotX, 7);
    EXPECT_EQ(info.hotY, 3);
    EXPECT_EQ(info.width, 32);
    EXPECT_EQ(info.andMask, andMask);
    EXPECT_EQ(info.xorMask, xorMask);
    EXPECT_TRUE(platform::DestroyCursor(cursor));
}

TEST(Cursor, BadPicturesMakeNoCursor) {
    std::vector<uint8_t> masks(4 * 32);
    // The hot spot must lie in the picture: 32 is one past the last column or row. The masks hold
    // 32 x 32 pixels, so the width of 257 must be refused before they are read.
    const struct {
        int hotX, hotY, width, height;
    } cases[] = {{0, 0, 0, 32},   {0, 0, 32, -1},  {32, 0, 32, 32},
                 {0, 32, 32, 32}, {-1, 0, 32, 32}, {0, 0, 257, 32}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.width << " x " << test.height);
        EXPECT_EQ(platform::CreateCursor(test.hotX, test.hotY, test.width, test.height,
                                         masks.data(), masks.data()),
                  nullptr);
    }
    EXPECT_EQ(platform::CreateCursor(0, 0, 32, 32, nullptr, masks.data()), nullptr);
}

TEST(Cursor, MasksTurnIntoTheDisplaysForm) {
    // One pixel each: black, white, transparent, inverted.
    const uint8_t andMask[] = {0b0011'0000};
    // Read from the high bit, the pixels have AND 0, 0, 1, 1 and XOR 0, 1, 0, 1. So the data bit
    // is set where the two agree, and the mask bit where AND is clear.
    const uint8_t xorMask[] = {0b0101'0000};
    uint8_t data[1], mask[1];
    platform::ConvertCursorMasks(andMask, xorMask, 1, data, mask);
    // Black: data 1 mask 1; white: 0 1; transparent: 0 0; inverted: 1 0.
    EXPECT_EQ(data[0] & 0xF0, 0b1001'0000);
    EXPECT_EQ(mask[0] & 0xF0, 0b1100'0000);
}

} // namespace
