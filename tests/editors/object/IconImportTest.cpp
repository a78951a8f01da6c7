/*
 * Checks how an icon is cut and scaled from a picture in memory, then the same job from file to
 * file. MakeSquareMarked paints the part that should survive red and the rest blue, so the corner
 * pixels of the result tell whether the right part was taken. The file test works in a temporary
 * tree and reads the written icon back to compare it with the picture handed out.
 */
#include "editors/object/IconImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "tests/common/ImagePixels.h"
#include "tests/common/PngFiles.h"
#include "tests/common/TempTree.h"

namespace {

// Red sits in the low byte and alpha in the top one, so both marks are fully opaque.
constexpr uint32_t kIconRed = 0xFF0000FF;
constexpr uint32_t kIconBlue = 0xFFFF0000;

// A picture red in its top-left min(w, h) square and blue outside it.
void MakeSquareMarked(SImage& picture, int width, int height, int kind) {
    // A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
    ASSERT_TRUE(picture.Create(width, height, kind));
    const int side = std::min(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            SetPixel(picture, x, y, x < side && y < side ? kIconRed : kIconBlue);
}

using IconImportFiles = TempTree;

} // namespace

// The top-left square, scaled to a power of two of at most 256.
TEST(IconImport, TheTopLeftSquareTakesAPowerOfTwoSide) {
    // The shorter edge decides: 300 x 200 cuts a square of 200 and gives 256, 3 x 5 cuts 3 and
    // gives 4, while 257 is already above the limit and gives 256.
    struct CASE {
        int width, height, kind, side;
    } cases[] = {
        {300, 200, SImage::kKindAlpha, 256},  {100, 100, SImage::kKindAlpha, 128},
        {64, 64, SImage::kKindAlpha, 64},     {512, 512, SImage::kKindOpaque, 256},
        {1024, 768, SImage::kKindAlpha, 256}, {1, 3, SImage::kKindOpaque, 1},
        {3, 5, SImage::kKindAlpha, 4},        {257, 257, SImage::kKindAlpha, 256},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SImage picture;
        MakeSquareMarked(picture, c.width, c.height, c.kind);
        ASSERT_TRUE(MakeIconPicture(picture));
        EXPECT_EQ(picture.width, c.side);
        EXPECT_EQ(picture.height, c.side);
        EXPECT_EQ(picture.kind, c.kind);
        // Nothing of the blue outside the square comes in.
        EXPECT_EQ(PixelAt(picture, c.side - 1, c.side - 1), kIconRed);
        EXPECT_EQ(PixelAt(picture, 0, 0), kIconRed);
    }
    // A picture without pixels has no square to cut and is refused.
    SImage empty;
    EXPECT_FALSE(MakeIconPicture(empty));
}

// The file is written only when it decodes, and the result is told.
TEST_F(IconImportFiles, OnlyAPictureThatDecodesIsWritten) {
    SImage source;
    // The square is 60 wide here, so the icon's side becomes 64.
    MakeSquareMarked(source, 100, 60, SImage::kKindAlpha);
    WritePngFile(Os("in/a.png"), source);
    MakeFile("in/b.png", "not a picture");
    MakeFolder("ICON");
    MakeFile("FILE", "a file, not a folder");

    SImage icon;
    EXPECT_FALSE(ImportIconPicture(Path("in\\b.png").c_str(), Path("ICON\\1.png").c_str(), icon));
    EXPECT_FALSE(OsExists("ICON/1.png"));
    EXPECT_FALSE(ImportIconPicture(Path("in\\a.png").c_str(), Path("FILE\\1.png").c_str(), icon))
        << "the icon folder is a file";
    ASSERT_TRUE(ImportIconPicture(Path("in\\a.png").c_str(), Path("ICON\\1.png").c_str(), icon));
    EXPECT_EQ(icon.width, 64);
    SMem written;
    ASSERT_TRUE(written.LoadFile(Path("ICON\\1.png").c_str()));
    SImage decoded;
    ASSERT_TRUE(decoded.LoadFromMemory(written.GetBuffer(), int(written.GetSize())));
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 64);
    // Equal pixels show that the file holds the very picture returned in icon, with nothing lost
    // in encoding.
    EXPECT_EQ(PixelsOf(decoded), PixelsOf(icon));
}
