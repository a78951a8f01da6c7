/*
 * Checks which cursor types map to shapes of the system and which are built from pictures of the
 * editor's own. Create fills the cursor's handle, and GetCursorInfo of the platform layer reads
 * back its kind, hot spot and the two bit masks. PixelOf turns those masks into one character per
 * pixel, which the tests compare and also use to paint a sheet for viewing.
 */
#include "graphics/SCursor.h"

#include <gtest/gtest.h>

#include "Pictures.h"
#include "graphics/SImage.h"

namespace {

// Width and height of the drawn cursors. At one bit per pixel a mask row takes 32 / 8 = 4 bytes,
// the factor used in PixelOf.
constexpr int kSide = 32;

// What a made cursor shows at a pixel: 'X' black, 'o' white, '.' transparent,
// '~' inverted.
char PixelOf(const platform::CURSORINFO& info, int x, int y) {
    // The leftmost pixel is the highest bit of a byte: x = 10 lies in byte 1 of its row, at bit
    // 0x80 >> 2 = 0x20.
    int at = y * 4 + x / 8;
    uint8_t bit = uint8_t(0x80 >> (x % 8));
    bool andBit = info.andMask[at] & bit, xorBit = info.xorMask[at] & bit;
    // A set AND bit keeps the screen's pixel, which a set XOR bit then inverts. With the AND bit
    // clear, the XOR bit alone picks white or black.
    return andBit ? (xorBit ? '~' : '.') : (xorBit ? 'o' : 'X');
}

// Uses EXPECT because ASSERT needs a function returning void; after a failure the test goes on
// with whatever info holds.
platform::CURSORINFO InfoOf(const SCursor& cursor) {
    platform::CURSORINFO info;
    EXPECT_TRUE(platform::GetCursorInfo(cursor.handle, info));
    return info;
}

TEST(SCursor, TypesAreSystemShapesOrTheEditorsPictures) {
    using platform::SystemCursor;
    // For system shapes the hot spot columns are not checked, and for drawn ones the kind is not.
    // Types 21 and -1 lie outside the known range and must give the arrow.
    const struct {
        int type;
        bool system;
        SystemCursor kind;
        int hotX, hotY;
    } cases[] = {{0, true, SystemCursor::Arrow, 0, 0},     {1, true, SystemCursor::ArrowWait, 0, 0},
                 {2, true, SystemCursor::Cross, 0, 0},     {3, true, SystemCursor::Hand, 0, 0},
                 {4, false, SystemCursor::Arrow, 0, 0},    {5, true, SystemCursor::IBeam, 0, 0},
                 {6, true, SystemCursor::No, 0, 0},        {7, true, SystemCursor::SizeAll, 0, 0},
                 {8, true, SystemCursor::SizeNESW, 0, 0},  {9, true, SystemCursor::SizeNS, 0, 0},
                 {10, true, SystemCursor::SizeNWSE, 0, 0}, {11, true, SystemCursor::SizeWE, 0, 0},
                 {12, false, SystemCursor::Arrow, 7, 0},   {13, true, SystemCursor::Wait, 0, 0},
                 {14, false, SystemCursor::Arrow, 7, 0},   {15, false, SystemCursor::Arrow, 7, 0},
                 {16, false, SystemCursor::Arrow, 9, 22},  {17, false, SystemCursor::Arrow, 9, 22},
                 {18, false, SystemCursor::Arrow, 15, 15}, {19, false, SystemCursor::Arrow, 11, 22},
                 {20, false, SystemCursor::Arrow, 13, 14}, {21, true, SystemCursor::Arrow, 0, 0},
                 {-1, true, SystemCursor::Arrow, 0, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.type);
        SCursor cursor;
        EXPECT_TRUE(cursor.Create(test.type));
        ASSERT_NE(cursor.handle, nullptr);
        // System shapes are marked as shared, the cursors made from pictures are not.
        EXPECT_EQ(cursor.shared, test.system);
        platform::CURSORINFO info = InfoOf(cursor);
        EXPECT_EQ(info.system, test.system);
        if (test.system) {
            EXPECT_EQ(info.kind, test.kind);
            continue;
        }
        EXPECT_EQ(info.width, kSide);
        EXPECT_EQ(info.height, kSide);
        EXPECT_EQ(info.hotX, test.hotX);
        EXPECT_EQ(info.hotY, test.hotY);
    }
}

TEST(SCursor, PicturesBecomeMasksPixelByPixel) {
    SCursor copy, move, bucket;
    copy.Create(14);
    move.Create(15);
    bucket.Create(17);
    platform::CURSORINFO copyInfo = InfoOf(copy), moveInfo = InfoOf(move),
                         bucketInfo = InfoOf(bucket);
    // The hot spot (7, 0) is the black tip of the arrow, and the pixel to its left is already
    // transparent.
    EXPECT_EQ(PixelOf(copyInfo, 7, 0), 'X');
    EXPECT_EQ(PixelOf(copyInfo, 8, 2), 'o');
    EXPECT_EQ(PixelOf(copyInfo, 6, 0), '.');
    EXPECT_EQ(PixelOf(copyInfo, 30, 22), '.');
    EXPECT_EQ(PixelOf(copyInfo, 10, 31), '.');
    // The bucket has pixels that invert what lies below them, which takes both mask bits set.
    EXPECT_EQ(PixelOf(bucketInfo, 9, 11), '~');
    // The move cursor's box is empty: its plus is white there.
    EXPECT_EQ(PixelOf(copyInfo, 22, 24), 'X');
    EXPECT_EQ(PixelOf(moveInfo, 22, 24), 'o');
    EXPECT_EQ(PixelOf(moveInfo, 20, 26), 'o');
    // Copy and move may differ only in rows 24 to 28, where the plus stands in the box; the rest
    // must match pixel for pixel.
    for (int y = 0; y < kSide; y++)
        for (int x = 0; x < kSide; x++)
            if (y < 24 || y > 28) {
                ASSERT_EQ(PixelOf(copyInfo, x, y), PixelOf(moveInfo, x, y));
            }
}

TEST(SCursor, CreatingAgainChangesTheType) {
    SCursor cursor;
    // The same object goes from a picture to a system shape and back to a picture, so the shared
    // flag has to follow in both directions.
    cursor.Create(16);
    EXPECT_FALSE(cursor.shared);
    cursor.Create(3);
    EXPECT_TRUE(cursor.shared);
    EXPECT_EQ(InfoOf(cursor).kind, platform::SystemCursor::Hand);
    cursor.Create(19);
    EXPECT_FALSE(cursor.shared);
    EXPECT_EQ(InfoOf(cursor).hotX, 11);
}

// The pictures side by side, on grey so that white and inverted pixels show.
TEST(SCursor, PicturesDrawnForLooking) {
    // The position in this list is the cell in the sheet, so index 2 is type 14.
    const int types[] = {4, 12, 14, 15, 16, 17, 18, 19, 20};
    SImage sheet;
    // Nine cells of 36 pixels make 324 x 36; the 9 must be kept equal to the number of types
    // above, or the last cells fall outside the sheet.
    ASSERT_TRUE(sheet.Create(9 * (kSide + 4), kSide + 4, SImage::kKindAlpha));
    for (int i = 0; i < int(std::size(types)); i++) {
        SCursor cursor;
        cursor.Create(types[i]);
        platform::CURSORINFO info = InfoOf(cursor);
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++) {
                char pixel = PixelOf(info, x, y);
                uint32_t color = pixel == 'X'   ? 0xFF000000
                                 : pixel == 'o' ? 0xFFFFFFFF
                                 : pixel == '~' ? 0xFF0000FF
                                                : 0xFF808080;
                SetPixel(sheet, 2 + i * (kSide + 4) + x, 2 + y, color);
            }
        // Marks the hot spot in green, over the cursor's own pixel, so it has to come after the
        // loops.
        SetPixel(sheet, 2 + i * (kSide + 4) + info.hotX, 2 + info.hotY, 0xFF00FF00);
    }
    SavePicture(sheet, "cursors");
    // Cell 2 starts at 2 + 2 * 36 = 74, and the hot spot of type 14 is 7 further right, at x = 81,
    // on the first row of the cell.
    EXPECT_EQ(PixelAt(sheet, 2 + 2 * (kSide + 4) + 7, 2), 0xFF00FF00u);
}

} // namespace
