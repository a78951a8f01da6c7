/*
 * Follows a font from rendered glyphs to the saved package. Most packing tests draw strips of
 * plain blocks with known widths, so that positions on the pages can be worked out by hand; the
 * glyph tests render an installed face instead. Packing reads the band and sizes from the
 * description's general member and writes the places into its chars array, in the order of the
 * strip's cells. The package test then saves a description and pages as a zip and loads them back
 * through the game's font loader.
 */
#include "project/FontPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GraphicsDevice.h"
#include "common/SavedPicture.h"
#include "common/TempTree.h"
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonParser.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "project/FontGlyphs.h"
#include "project/GameFont.h"

namespace {

// The ink band covers rows 10 to 29. The cell width has to agree with the strips that
// RenderFontGlyphs makes, which are 128 pixels wide per character here.
constexpr int kInkTop = 10;
constexpr int kInkHeight = 20;
constexpr int kCellWidth = 128;

// A strip of small cells: cell i holds an opaque block widths[i] wide (none for
// 0) from column 16, rows kInkTop to kInkTop + kInkHeight - 1.
void MakeStrip(SImage& strip, const std::vector<int>& widths) {
    ASSERT_TRUE(strip.Create(int(widths.size()) * kCellWidth, 64, SImage::kKindAlpha));
    for (size_t i = 0; i < widths.size(); i++)
        for (int r = kInkTop; r < kInkTop + kInkHeight; r++)
            for (int c = 0; c < widths[i]; c++) {
                // Four bytes a pixel: the block of cell 1 starts at column 128 + 16 = 144, byte
                // 576 of its row. Setting all four bytes gives opaque white.
                uint8_t* p =
                    strip.pixels.get() + r * strip.stride + (int(i) * kCellWidth + 16 + c) * 4;
                p[0] = p[1] = p[2] = p[3] = 255;
            }
}

uint8_t AlphaAt(const SImage& image, int x, int y) {
    return image.pixels[size_t(y * image.stride + x * 4 + 3)];
}

struct GLYPH {
    int tex;
    int x;
    int y;
    int w;
};

GLYPH GlyphOf(SJsonObj& description, int i) {
    SJsonObj* entry = description.GetArray("chars")->GetObjAt(i);
    return {entry->GetInt("tex"), entry->GetInt("x"), entry->GetInt("y"), entry->GetInt("w")};
}

// A description ready for packing: n characters "A", "B" ...
void Describe(SJsonObj& description, int n) {
    SJsonObj* general = description.GetObj("general");
    general->SetInt("texSize", 512);
    general->SetInt("charY", kInkTop);
    general->SetInt("charHeight", kInkHeight);
    general->SetInt("charCount", n);
    general->SetInt("spaceWidth", 7);
    for (int i = 0; i < n; i++)
        description.GetArray("chars")->AddObj(-1)->SetInt("code", 'A' + i);
}

TEST(FontPagesTest, GlyphsPackLeftToRightTopToBottomTwoPixelsApart) {
    struct CASE {
        const char* name;
        std::vector<int> widths;
        int index;
        GLYPH expected;
        int pages;
    };
    // With 100-wide blocks the columns start at 2, 104, 206 and 308. A fifth would start at 410
    // and end at 510, which is texSize - 2, so it moves to row y = 2 + 20 + 2 = 24. Row 23 starts
    // at 2 + 22 * 22 = 486 and fits; row 24 would start at 508 and run past 512. A page thus holds
    // 23 * 4 = 92 glyphs, and index 92 opens page 1.
    const CASE cases[] = {
        {"first at (2, 2)", {30, 40}, 0, {0, 2, 2, 30}, 1},
        {"next after a gap", {30, 40}, 1, {0, 34, 2, 40}, 1},
        {"an empty cell is a space-wide block", {30, 0, 40}, 1, {0, 34, 2, 7}, 1},
        {"ending at texSize - 2 starts a row", std::vector<int>(5, 100), 4, {0, 2, 24, 100}, 1},
        {"the 24th row starts a page", std::vector<int>(93, 100), 92, {1, 2, 2, 100}, 2},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SImage strip;
        MakeStrip(strip, c.widths);
        SJsonObj description;
        Describe(description, int(c.widths.size()));
        FontPageList pages;
        ASSERT_EQ(PackFontGlyphs(description, pages, strip, false, false), c.pages);
        ASSERT_EQ(int(pages.size()), c.pages);
        EXPECT_EQ(description.GetObj("general")->GetInt("texCount"), c.pages);
        const GLYPH glyph = GlyphOf(description, c.index);
        EXPECT_EQ(glyph.tex, c.expected.tex);
        EXPECT_EQ(glyph.x, c.expected.x);
        EXPECT_EQ(glyph.y, c.expected.y);
        EXPECT_EQ(glyph.w, c.expected.w);
        const SImage& page = *pages[size_t(glyph.tex)];
        const bool inked = c.widths[size_t(c.index)] != 0;
        // Opposite corners of the glyph's box. The block fills its box, so opaque corners prove
        // that the cut began at the first inked column and row, not at the edge of the cell.
        EXPECT_EQ(AlphaAt(page, glyph.x, glyph.y), inked ? 255 : 0);
        EXPECT_EQ(AlphaAt(page, glyph.x + glyph.w - 1, glyph.y + kInkHeight - 1), inked ? 255 : 0);
        // The frame lies one pixel outside the box. Between neighbours the gap of two pixels holds
        // both frames: a glyph at columns 2 to 31 has its edge at 32, the next glyph at 34 has its
        // edge at 33.
        EXPECT_EQ(AlphaAt(page, glyph.x - 1, glyph.y - 1), 64) << "the frame's corner";
        EXPECT_EQ(AlphaAt(page, glyph.x + glyph.w, glyph.y + kInkHeight), 64);
    }
}

TEST(FontPagesTest, SolidifiedPagesHaveNoFrameAndNoCharacterNoPage) {
    SImage strip;
    MakeStrip(strip, {30});
    SJsonObj description;
    Describe(description, 1);
    FontPageList pages;
    ASSERT_EQ(PackFontGlyphs(description, pages, strip, true, false), 1);
    // With the fourth argument false, pixel (1, 1) would be the frame's corner around the glyph at
    // (2, 2).
    EXPECT_EQ(AlphaAt(*pages[0], 1, 1), 0);
    SJsonObj none;
    Describe(none, 0);
    // The list still holds the page of the first call, so packing no characters must also clear
    // what it was given.
    EXPECT_EQ(PackFontGlyphs(none, pages, strip, false, false), 0);
    EXPECT_TRUE(pages.empty());
}

TEST(FontPagesTest, DescriptionTakesTheBandAndCopiesSubstitutes) {
    SImage strip;
    MakeStrip(strip, {30, 0, 40});
    SJsonObj description;
    FontPageList pages;
    int solidified = 0;
    // Counts its calls instead of altering the page; the three glyphs fit on one page, so one call
    // is expected.
    const FontSolidify solidify = [&solidified](SImage&) { solidified++; };
    ASSERT_TRUE(WriteFontDescription(description, pages, strip, {u'A', u' ', u'C'}, {u'a', u'c'},
                                     16, -3, 0, false, solidify, false));
    EXPECT_EQ(solidified, 1);
    SJsonObj* general = description.GetObj("general");
    const char* const keys[] = {"version",   "texSize",    "texCount", "charY",       "charHeight",
                                "charCount", "spaceWidth", "spacing",  "lineSpacing", "cjk"};
    // Both the number of members and their order are checked, so adding or moving a key in the
    // written description means changing this list.
    ASSERT_EQ(general->GetCount(), 10);
    for (int k = 0; k < 10; k++)
        EXPECT_STREQ(general->GetKeyAt(k), keys[k]);
    EXPECT_EQ(general->GetInt("texSize"), 512);
    EXPECT_EQ(general->GetInt("charY"), kInkTop);
    EXPECT_EQ(general->GetInt("charHeight"), kInkHeight);
    // Three rendered characters plus the two small letters that reuse capitals.
    EXPECT_EQ(general->GetInt("charCount"), 5);
    EXPECT_EQ(general->GetInt("spacing"), -3);
    EXPECT_EQ(GlyphOf(description, 1).w, 16) << "the blank takes the space width";
    // Rendered characters come first and substitutes after them: indices 0 to 2 are A, blank and
    // C, 3 is a and 4 is c. The entry for c must point at the picture of C instead of taking room
    // of its own.
    const GLYPH capital = GlyphOf(description, 2);
    const GLYPH small = GlyphOf(description, 4);
    EXPECT_EQ(description.GetArray("chars")->GetObjAt(4)->GetInt("code"), 'c');
    EXPECT_EQ(small.x, capital.x);
    EXPECT_EQ(small.w, capital.w);

    FontPageList failed;
    EXPECT_FALSE(WriteFontDescription(description, failed, strip, {u'A'}, {u'b'}, 16, 0, 0, false,
                                      FontSolidify(), false))
        << "b's capital was not rendered";
    EXPECT_TRUE(failed.empty());
    FontPageList cjk;
    // The description is reused from the earlier calls, so the CJK flag has to replace the stored
    // texture size of 512.
    ASSERT_TRUE(WriteFontDescription(description, cjk, strip, {u'A'}, {}, 16, 0, 0, true,
                                     FontSolidify(), false));
    EXPECT_EQ(description.GetObj("general")->GetInt("texSize"), 1024);
}

class FontFilesTest : public TempTree {};

TEST_F(FontFilesTest, SavedPackageLoadsWithItsPagesInOrder) {
    // More than ten pages, because sorting by text would put 10.png before 2.png; the loader has
    // to order them by number.
    constexpr int kPages = 12;
    FontPageList pages;
    for (int k = 0; k < kPages; k++) {
        auto page = std::make_unique<SImage>();
        ASSERT_TRUE(page->Create(4, 4, SImage::kKindAlpha));
        // The page number is stored in the first pixel, so a page loaded in the wrong place is
        // noticed by its content as well as its name.
        page->pixels[0] = uint8_t(k);
        pages.push_back(std::move(page));
    }
    SJsonObj description;
    description.GetObj("general")->SetInt("texCount", kPages);
    SMem zip;
    ASSERT_TRUE(SaveFontFiles(zip, &description, pages));
    // The stream is left at its start, ready to be read by whoever receives it.
    EXPECT_EQ(zip.Tell(), 0);
    ASSERT_TRUE(zip.SaveFile(Path("font.zip").c_str()));
    SArray<SMem*> files;
    ASSERT_TRUE(LoadGameFont(SString(Path("").c_str()), "font.zip", files));
    ASSERT_EQ(files.GetCount(), kPages + 1);
    EXPECT_STREQ(files[0]->GetName().GetText(), "desc.jsn");
    SJsonObj loaded;
    const char* text = reinterpret_cast<const char*>(files[0]->GetBuffer());
    // The parser gets both ends of the text, so the buffer needs no closing zero.
    EXPECT_TRUE(SJsonParser(text, text + files[0]->GetSize()).Parse(loaded, nullptr));
    EXPECT_EQ(loaded.GetObj("general")->GetInt("texCount"), kPages);
    for (int k = 0; k < kPages; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::string(files[k + 1]->GetName().GetText()), std::to_string(k) + ".png");
        SImage page;
        ASSERT_TRUE(page.Load(files[k + 1], -1));
        EXPECT_EQ(page.pixels[0], k);
    }
    // The loader hands over its buffers, and the caller has to delete them.
    files.DeleteItems();
    // A package needs both parts: no pages or no description is a failure, not an empty zip.
    EXPECT_FALSE(SaveFontFiles(zip, &description, FontPageList()));
    EXPECT_FALSE(SaveFontFiles(zip, nullptr, pages));
}

class FontGlyphsTest : public testing::Test, public GraphicsDevice {
protected:
    // Whether the cell holds a pixel of that colour, fully opaque.
    static bool CellHolds(const SImage& strip, int cell, uint8_t grey) {
        for (int y = 0; y < strip.height; y++)
            for (int x = cell * kCellWidth; x < (cell + 1) * kCellWidth; x++) {
                const uint8_t* p = strip.pixels.get() + y * strip.stride + x * 4;
                if (p[3] == 255 && p[0] == grey && p[1] == grey && p[2] == grey) return true;
            }
        return false;
    }
};

TEST_F(FontGlyphsTest, GlyphsAreWhiteOutlinedAndBlanksStayEmpty) {
    SImage strip;
    // Two blanks between two letters: the ideographic space and the plain one both keep their cell
    // but must stay without ink.
    const std::vector<char16_t> characters{u'A', u'\u3000', u' ', u'g'};
    ASSERT_TRUE(RenderFontGlyphs(strip, "DejaVu Sans", 34, 4, 1, -2, false, characters, false));
    SaveTestPicture(strip, "font-glyphs");
    ASSERT_EQ(strip.width, 4 * kCellWidth);
    ASSERT_EQ(strip.height, 64);
    const bool inked[] = {true, false, false, true};
    for (int cell = 0; cell < 4; cell++) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(CellHolds(strip, cell, 255), inked[cell]);
        EXPECT_EQ(CellHolds(strip, cell, 0), inked[cell]);
    }
    // Characters of the capital map take no cell when skipped.
    ASSERT_TRUE(
        RenderFontGlyphs(strip, "DejaVu Sans", 20, 0, 0, 0, true, {u'A', u'a', u'b'}, true));
    EXPECT_EQ(strip.width, 256);
    EXPECT_EQ(strip.height, 128);
}

TEST_F(FontGlyphsTest, FamiliesThatAreNotInstalledAreNoFont) {
    SImage strip;
    // An unknown family has to fail rather than be drawn in a substitute face, which the caller
    // could not tell from the chosen one.
    EXPECT_FALSE(RenderFontGlyphs(strip, "No Such Face Here", 34, 4, 1, -2, false, {u'A'}, false));
    EXPECT_FALSE(RenderFontGlyphs(strip, "", 34, 4, 1, -2, false, {u'A'}, false));
}

} // namespace
