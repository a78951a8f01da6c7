/*
 * Checks the path of a project's font settings: read from JSON with fallbacks, saved back,
 * rendered as one strip per alphabet, joined into a combined strip and written as the font
 * package. Slots 0, 1 and 2 are Latin, Cyrillic and Vietnamese, and the strips are passed in that
 * order with null for one that is absent. The joining tests use flat coloured strips, since the
 * place and source of each pixel matter there, not its shape. The last tests render real glyphs
 * and check that a failed or damaged package does not end up as the user's font.
 */
#include "project/FontSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "common/GraphicsDevice.h"
#include "common/TempTree.h"
#include "common/WritesFail.h"
#include "core/containers/SArray.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"
#include "graphics/SImage.h"
#include "project/GameFont.h"

namespace {

SJsonObj ParseFont(const char* text) {
    SJsonObj font;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns an object.
    EXPECT_TRUE(font.Parse(text, nullptr)) << text;
    return font;
}

// A 64-pixel strip of n cells whose every pixel is opaque with the red value.
void FillStrip(SImage& strip, int cells, uint8_t red) {
    // Cells are 128 pixels wide, so the strip's width is n * 128; the red value marks which strip
    // a pixel came from.
    ASSERT_TRUE(strip.Create(cells * 128, 64, SImage::kKindAlpha));
    for (int y = 0; y < strip.height; y++)
        for (int x = 0; x < strip.width; x++) {
            uint8_t* p = strip.pixels.get() + size_t(y) * strip.stride + size_t(x) * 4;
            p[0] = red;
            p[3] = 255;
        }
}

uint8_t RedAt(const SImage& image, int x, int y) {
    return image.pixels[size_t(y) * image.stride + size_t(x) * 4];
}

bool Contains(const std::vector<char16_t>& list, char16_t c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

} // namespace

TEST(FontSettingsRead, MembersOfAnotherTypeReadAsTheirFallback) {
    // Values are not converted: the text "20" and the fraction 1.5 count as absent. Space must
    // also be positive, so 0 and -4 give 16 while 1 stands. The two spacings may be negative, as
    // -2 shows. A number in place of the alphabets leaves the default slots.
    struct CASE {
        const char* text;
        int space;
        int spacing;
        int lineSpacing;
    } cases[] = {
        {"{}", 16, 0, 0},
        {R"({"space": 0, "spacing": 3, "lineSpacing": -2})", 16, 3, -2},
        {R"({"space": "20", "spacing": "3", "lineSpacing": 1.5})", 16, 0, 0},
        {R"({"space": -4, "spacing": true})", 16, 0, 0},
        {R"({"space": 1})", 1, 0, 0},
        {R"({"space": 24, "alphabets": 7})", 24, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        const SJsonObj font = ParseFont(c.text);
        const FONT_SETTINGS settings = ReadFontSettings(&font);
        EXPECT_EQ(settings.space, c.space);
        EXPECT_EQ(settings.spacing, c.spacing);
        EXPECT_EQ(settings.lineSpacing, c.lineSpacing);
        EXPECT_TRUE(settings.alphabets == FONT_SETTINGS().alphabets);
    }
    // A project without a font object gets the same settings as an empty one.
    EXPECT_TRUE(ReadFontSettings(nullptr) == FONT_SETTINGS());
}

TEST(FontSettingsRead, EntriesOverTheDefaultsAndLatinAlwaysIncluded) {
    // Entries match slots by position. Types are strict within an entry too: stroke "2" is text
    // and bold 1 is a number, so neither is taken.
    const SJsonObj font = ParseFont(R"({"alphabets": [
        {"name": "DejaVu Serif", "active": 0, "size": 30, "stroke": "2", "bold": 1,
         "offset": -3, "caps": true},
        {"name": "DejaVu Sans", "active": 2, "size": 22, "bold": true}]})");
    const FONT_SETTINGS settings = ReadFontSettings(&font);
    const FONT_ALPHABET& latin = settings.alphabets[0];
    EXPECT_STREQ(latin.face.GetText(), "DejaVu Serif");
    // The entry says active 0, but the first slot cannot be switched off.
    EXPECT_TRUE(latin.included);
    EXPECT_EQ(latin.size, 30);
    EXPECT_EQ(latin.stroke, 0);
    EXPECT_FALSE(latin.bold);
    EXPECT_EQ(latin.offset, -3);
    EXPECT_TRUE(latin.allCaps);
    const FONT_ALPHABET& cyrillic = settings.alphabets[1];
    EXPECT_STREQ(cyrillic.face.GetText(), "DejaVu Sans");
    // Active is read as a number, and the nonzero 2 counts as on.
    EXPECT_TRUE(cyrillic.included);
    EXPECT_EQ(cyrillic.size, 22);
    EXPECT_EQ(cyrillic.stroke, 0);
    EXPECT_TRUE(cyrillic.bold);
    // No entry: the slot's defaults, not what another project held.
    EXPECT_TRUE(settings.alphabets[2] == FONT_ALPHABET());
}

TEST(FontSettingsSave, ThreeEntriesInMemberOrderAndNumbersKeepTheirPlace) {
    // The text starts with lineSpacing, alphabets and an unrelated member, so the two missing
    // numbers are appended at places 3 and 4. The five old entries have to shrink to three.
    SJsonObj font = ParseFont(R"({"lineSpacing": 5, "alphabets": [{}, {}, {}, {}, {}],
                                  "other": 1})");
    FONT_SETTINGS settings;
    settings.space = 20;
    settings.alphabets[1].included = false;
    settings.alphabets[2].face = "DejaVu Sans";
    SaveFontSettings(font, settings);
    EXPECT_EQ(font.GetKeyAt(0), std::string("lineSpacing"));
    // The old 5 is overwritten in place with the default, so the key keeps position 0.
    EXPECT_EQ(font.GetInt("lineSpacing"), 0);
    EXPECT_EQ(font.GetKeyAt(3), std::string("space"));
    EXPECT_EQ(font.GetKeyAt(4), std::string("spacing"));
    SJsonArray* alphabets = font.GetArray("alphabets");
    ASSERT_EQ(alphabets->GetCount(), 3);
    const char* keys[] = {"name", "active", "size", "stroke", "bold", "offset", "caps"};
    for (int n = 0; n < 3; n++) {
        const SJsonObj* entry = alphabets->GetObjAt(n);
        ASSERT_EQ(entry->GetCount(), 7);
        for (int k = 0; k < 7; k++)
            EXPECT_EQ(entry->GetKeyAt(k), std::string(keys[k]));
    }
    // The flag is stored as a number, matching how it is read back.
    EXPECT_EQ(alphabets->GetObjAt(1)->GetInt("active"), 0);
    EXPECT_STREQ(alphabets->GetObjAt(2)->GetString("name").GetText(), "DejaVu Sans");
    // Round trip: whatever is saved must read back as equal settings.
    EXPECT_TRUE(ReadFontSettings(&font) == settings);
}

TEST(FontSettingsStrip, IncludedStripsStandSideBySideInSlotOrder) {
    SImage latin, cyrillic, vietnamese;
    FillStrip(latin, 2, 10);
    FillStrip(cyrillic, 3, 20);
    FillStrip(vietnamese, 1, 30);
    FONT_SETTINGS settings;
    settings.alphabets[1].included = false;
    settings.alphabets[2].included = false;
    SImage combined;
    std::vector<char16_t> characters, capitals;
    ASSERT_TRUE(BuildCombinedStrip(settings, {&latin, &cyrillic, &vietnamese}, combined, characters,
                                   capitals));
    // The combined strip has one extra column at its left, followed by the two Latin cells of 128.
    // The other strips are passed but stay out because their slots are off.
    EXPECT_EQ(combined.width, 1 + 256);
    EXPECT_EQ(combined.height, 64);
    // The characters come from the slot's alphabet, not from the strip: the strip has two cells,
    // yet the full list is returned.
    EXPECT_EQ(characters, GetAlphabetCharacters(0));
    EXPECT_TRUE(capitals.empty());

    settings.alphabets[1].included = true;
    ASSERT_TRUE(BuildCombinedStrip(settings, {&latin, &cyrillic, &vietnamese}, combined, characters,
                                   capitals));
    EXPECT_EQ(combined.width, 1 + 256 + 384);
    // Columns 1 to 256 are Latin and 257 to 640 Cyrillic. The checks on 256 and 257 catch a shift
    // of one pixel at the seam.
    EXPECT_EQ(RedAt(combined, 1, 10), 10);
    EXPECT_EQ(RedAt(combined, 256, 10), 10);
    EXPECT_EQ(RedAt(combined, 257, 10), 20);
    EXPECT_EQ(RedAt(combined, combined.width - 1, 63), 20);
    EXPECT_EQ(characters.size(), GetAlphabetCharacters(0).size() + GetAlphabetCharacters(1).size());

    // A strip of another height stays out; its characters are still listed.
    SImage tall;
    ASSERT_TRUE(tall.Create(128, 128, SImage::kKindAlpha));
    ASSERT_TRUE(
        BuildCombinedStrip(settings, {&latin, &tall, nullptr}, combined, characters, capitals));
    EXPECT_EQ(combined.width, 1 + 256);
}

TEST(FontSettingsStrip, AllCapsListsTheSmallLettersAsCapitals) {
    FONT_SETTINGS settings;
    settings.alphabets[0].allCaps = true;
    settings.alphabets[1].included = false;
    settings.alphabets[2].included = false;
    SImage combined;
    std::vector<char16_t> characters, capitals;
    // No strips are given at all, which still succeeds: the picture is just the extra column and
    // the lists are filled from the settings.
    ASSERT_TRUE(BuildCombinedStrip(settings, {}, combined, characters, capitals));
    EXPECT_EQ(combined.width, 1);
    // A small letter moves from one list to the other, so it is not expected as a cell;
    // WriteFontDescription can then give it the place of its capital.
    EXPECT_TRUE(Contains(capitals, u'a'));
    EXPECT_FALSE(Contains(characters, u'a'));
    EXPECT_TRUE(Contains(characters, u'A'));
    EXPECT_FALSE(Contains(capitals, u'A'));
}

class FontSettingsRender : public TempTree, public GraphicsDevice {};

TEST_F(FontSettingsRender, StripsRenderAndTheCapsSkipTheirCells) {
    FONT_ALPHABET latin;
    SImage strip;
    ASSERT_TRUE(RenderAlphabetStrip(strip, latin, 0));
    EXPECT_EQ(strip.height, 64);
    EXPECT_EQ(strip.width, int(GetAlphabetCharacters(0).size()) * 128);
    latin.allCaps = true;
    SImage capped;
    ASSERT_TRUE(RenderAlphabetStrip(capped, latin, 0));
    // The small letters lose their cells, so the strip has to agree with the shorter character
    // list that BuildCombinedStrip gives for the same setting.
    EXPECT_LT(capped.width, strip.width);
    latin.face = "No Such Face Here";
    EXPECT_FALSE(RenderAlphabetStrip(strip, latin, 0));
}

TEST_F(FontSettingsRender, PackageLoadsAsTheGameFontAndAFailedWriteKeepsTheOldOne) {
    FONT_SETTINGS settings;
    settings.alphabets[1].included = false;
    settings.alphabets[2].included = false;
    SImage latin;
    ASSERT_TRUE(RenderAlphabetStrip(latin, settings.alphabets[0], 0));
    SJsonObj description;
    FontPageList pages;
    // The slots that are off get null strips; the one Latin strip is enough for pages.
    ASSERT_TRUE(MakeFontPages(settings, {&latin, nullptr, nullptr}, description, pages,
                              /*saving=*/true));
    ASSERT_FALSE(pages.empty());
    MakeFolder("Game/TEXT");
    ASSERT_TRUE(SaveFontPackage(Path("Game\\TEXT\\FONT.zip").c_str(), description, pages));
    SArray<SMem*> files;
    // The name User makes the loader take TEXT\FONT.zip below the given folder, the file just
    // saved.
    ASSERT_TRUE(LoadGameFont(SString(Path("Game\\").c_str()), "User", files));
    EXPECT_EQ(files.GetCount(), 1 + int(pages.size()));
    for (int i = 0; i < files.GetCount(); i++)
        delete files[i];

    const std::string old = "old font";
    // The temporary stream closes at the end of this statement, so the marker text is on disk
    // before the folder is locked.
    std::ofstream(Os("Game/TEXT/FONT.zip"), std::ios::trunc) << old;
    // Without write permission on the folder no new file can be created beside the old one.
    chmod(Os("Game/TEXT").c_str(), 0500);
    {
        WritesFail refused;
        EXPECT_FALSE(SaveFontPackage(Path("Game\\TEXT\\FONT.zip").c_str(), description, pages));
    }
    // Permission comes back before the test ends, as the files in the folder could not be deleted
    // otherwise.
    chmod(Os("Game/TEXT").c_str(), 0700);
    std::ifstream kept(Os("Game/TEXT/FONT.zip"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), old);
}

TEST_F(FontSettingsRender, OnlyAWholeFontPackageReplacesTheUserFont) {
    FONT_SETTINGS settings;
    settings.alphabets[1].included = settings.alphabets[2].included = false;
    SImage latin;
    ASSERT_TRUE(RenderAlphabetStrip(latin, settings.alphabets[0], 0));
    SJsonObj description;
    FontPageList pages;
    ASSERT_TRUE(MakeFontPages(settings, {&latin, nullptr, nullptr}, description, pages, true));
    SMem whole;
    ASSERT_TRUE(SaveFontFiles(whole, &description, pages));
    MakeFolder("TEXT");
    const std::string path = Path("TEXT\\FONT.zip");
    SMem garbage;
    // Starts with the signature of a zip entry, so looking at the first bytes is not enough to
    // refuse it. The closing zero of the literal is left out of the data.
    constexpr char kGarbage[] = "PK\x03\x04 not a zip";
    garbage.WriteData(kGarbage, int(sizeof kGarbage) - 1);
    SMem cut;
    // Half of a real package: its beginning is genuine, but a zip keeps its directory of entries
    // at the end, which is cut off here.
    cut.WriteData(whole.GetBuffer(), whole.GetSize() / 2);
    for (SMem* damaged : {&garbage, &cut}) {
        EXPECT_FALSE(ReplaceFontPackage(path.c_str(), *damaged));
        // A refusal must not leave a partial file at a place where there was none.
        EXPECT_FALSE(OsExists("TEXT/FONT.zip"));
    }
    EXPECT_TRUE(ReplaceFontPackage(path.c_str(), whole));
    EXPECT_TRUE(OsExists("TEXT/FONT.zip"));
}
