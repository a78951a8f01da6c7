/*
 * Loads each built-in font package and checks it at three levels: the general numbers of its
 * description, the page images, and the glyph entries that point into those pages. The codes of
 * the entries must equal the union of three character tables of the text state. The same package
 * then goes through ReadFontDescription, whose output sizes must follow from the counts checked
 * before.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builder/data/FontBlock.h"
#include "common/SavedPicture.h"
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "core/text/STextState.h"
#include "graphics/SImage.h"
#include "project/GameFont.h"

namespace {

constexpr const char* kBuiltInFonts[] = {"Adventure", "Cartoon", "Comic",   "Courier",
                                         "Pixel",     "Roman",   "Standard"};
constexpr int kSlotSize = 6;
constexpr int kPageSize = 512;
// Glyphs are cut from cells this high.
constexpr int kCellHeight = 64;

// The loaded package, freed with the test.
struct FONT_PACKAGE {
    // The array holds plain pointers, so the streams are freed here, also when a failed ASSERT
    // leaves the test early.
    ~FONT_PACKAGE() { files.DeleteItems(); }
    SArray<SMem*> files;
};

// The set merges characters that occur in more than one table, so each is expected once.
std::set<int> TableCodes() {
    std::set<int> codes;
    for (const SArray<char16_t>* table :
         {&TextState->latinSet, &TextState->cyrillicSet, &TextState->vietnameseSet})
        for (int i = 0; i < table->GetCount(); i++)
            codes.insert((*table)[i]);
    return codes;
}

// Tests the fourth byte of each 4-byte pixel; for x 2 and y 1 that is byte stride + 11. Nothing
// here checks bounds, so the caller must pass a rectangle inside the page.
bool HasInk(const SImage& page, int x, int y, int w, int h) {
    for (int r = y; r < y + h; r++)
        for (int c = x; c < x + w; c++)
            if (page.pixels[size_t(r) * page.stride + size_t(c) * 4 + 3] != 0) return true;
    return false;
}

TEST(BuiltInFontsTest, EachHoldsTheThreeCharacterTablesOnWholePages) {
    const std::set<int> tableCodes = TableCodes();
    for (const char* name : kBuiltInFonts) {
        SCOPED_TRACE(name);
        FONT_PACKAGE package;
        ASSERT_TRUE(LoadGameFont("", name, package.files));
        SJsonObj description;
        const SMem& text = *package.files[0];
        // The stream gives a length and no terminator, so the text is copied into a string before
        // it is parsed as a C string.
        ASSERT_TRUE(description.Parse(
            std::string(reinterpret_cast<const char*>(text.GetBuffer()), text.GetSize()).c_str(),
            nullptr));
        SJsonObj* general = description.GetObj("general");
        const int pageCount = general->GetInt("texCount");
        const int charCount = general->GetInt("charCount");
        const int charY = general->GetInt("charY");
        const int charHeight = general->GetInt("charHeight");
        EXPECT_EQ(package.files.GetCount(), pageCount + 1);
        EXPECT_EQ(general->GetInt("texSize"), kPageSize);
        EXPECT_GT(charHeight, 0);
        EXPECT_LE(charY + charHeight, kCellHeight);
        EXPECT_GT(general->GetInt("spaceWidth"), 0);

        SArray<SImage*> pages;
        for (int k = 1; k < package.files.GetCount(); k++) {
            auto* page = new SImage();
            pages.Add(page);
            const SMem& png = *package.files[k];
            // Stream 0 is the description, so stream k holds page k - 1: the first image must be
            // named 0.png.
            EXPECT_EQ(std::string(png.GetName().GetText()), std::to_string(k - 1) + ".png");
            ASSERT_TRUE(page->LoadFromMemory(png.GetBuffer(), png.GetSize()));
            EXPECT_EQ(page->width, kPageSize);
            EXPECT_EQ(page->height, kPageSize);
            SaveTestPicture(*page, std::string("BuiltInFont") + name + std::to_string(k - 1));
        }

        SJsonArray* chars = description.GetArray("chars");
        ASSERT_EQ(chars->GetCount(), charCount);
        std::set<int> codes;
        for (int i = 0; i < charCount; i++) {
            SJsonObj* entry = chars->GetObjAt(i);
            const int code = entry->GetInt("code"), tex = entry->GetInt("tex"),
                      x = entry->GetInt("x"), y = entry->GetInt("y"), w = entry->GetInt("w");
            SCOPED_TRACE(code);
            codes.insert(code);
            ASSERT_TRUE(tex >= 0 && tex < pages.GetCount());
            // These are assertions because HasInk reads the pixels unchecked. With a height of 40,
            // a glyph may start at row 472 at the lowest.
            ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && x + w <= kPageSize &&
                        y + charHeight <= kPageSize);
            EXPECT_TRUE(HasInk(*pages[tex], x, y, w, charHeight)) << "a blank glyph";
        }
        // Comparing sets reports both a table character without a glyph and a glyph outside the
        // tables.
        EXPECT_EQ(codes, tableCodes);
        pages.DeleteItems();

        SMem block, graphics;
        ASSERT_TRUE(ReadFontDescription(block, &graphics, package.files, false));
        // With noSlot false the block follows a graphics slot of 6 bytes, which GetFontBlockSize
        // does not count.
        EXPECT_EQ(block.GetSize(), kSlotSize + GetFontBlockSize(charCount, pageCount));
        int pageBytes = 0;
        for (int k = 1; k < package.files.GetCount(); k++)
            pageBytes += package.files[k]->GetSize();
        // The graphics stream started empty, so it must hold the page files byte for byte in
        // length, with no padding between them.
        EXPECT_EQ(graphics.GetSize(), pageBytes);
    }
}

} // namespace
