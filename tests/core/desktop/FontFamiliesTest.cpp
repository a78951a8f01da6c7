/*
 * Checks the sorted list of installed font families and the adding and removing of private fonts,
 * using a font file of the system.
 */
#include "core/desktop/FontFamilies.h"

#include "common/TempTree.h"
#include "core/text/SStringArray.h"
#include "platform/Fonts.h"

#include <filesystem>

namespace {

// Installed by fonts-dejavu-core.
constexpr const char* kInstalledFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

TEST(FontFamilies, InstalledFamiliesAreListedSortedAndOnce) {
    SStringArray families;
    // This entry has to vanish, which shows that the list is emptied before it is filled.
    families.Add("Stale Entry");
    int count = GetFontFamilies(families);
    EXPECT_EQ(count, families.GetCount());
    EXPECT_GE(families.Find("DejaVu Sans"), 0);
    EXPECT_GE(families.Find("DejaVu Sans Mono"), 0);
    EXPECT_LT(families.Find("Stale Entry"), 0);
    // Strictly smaller, so this proves both the order and that no name occurs twice.
    for (int i = 1; i < families.GetCount(); ++i)
        EXPECT_LT(families.GetAt(i - 1).Compare(families.GetAt(i)), 0)
            << families.GetAt(i - 1).GetText() << " / " << families.GetAt(i).GetText();
}

TEST(FontFamilies, EnumerationInsertsInOrderOnceAndStopsAtAnEmptyName) {
    SStringArray families;
    // A result of 1 asks the enumeration to go on, 0 ends it. The second "Arial" is dropped, while
    // "arial" counts as another name and sorts after the capitals, which leaves four.
    for (const char* family : {"Verdana", "Arial", "Tahoma", "Arial", "arial"})
        EXPECT_EQ(EnumFontFamilyProc(family, &families), 1);
    EXPECT_TRUE(families.Join(",").Equals("Arial,Tahoma,Verdana,arial"));
    EXPECT_EQ(EnumFontFamilyProc("", &families), 0);
    EXPECT_EQ(EnumFontFamilyProc(nullptr, &families), 0);
    EXPECT_EQ(families.GetCount(), 4);
}

class PrivateFontList : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        // Skipping in SetUp keeps the test body from running at all.
        if (!std::filesystem::exists(kInstalledFont)) GTEST_SKIP() << "no DejaVu Sans";
        std::filesystem::copy_file(kInstalledFont, Os("Game.ttf"));
    }
};

TEST_F(PrivateFontList, RemovingTakesEachFontOutAndEmptiesTheList) {
    std::string font = Path("Game.ttf");
    ASSERT_TRUE(AddPrivateFont(font.c_str()));
    EXPECT_FALSE(AddPrivateFont(Path("Missing.ttf").c_str()));
    EXPECT_FALSE(AddPrivateFont(""));
    SStringArray fonts;
    fonts.Add(font.c_str());
    // Empty and missing entries must not keep the list from being emptied.
    fonts.Add("");
    fonts.Add(Path("Missing.ttf").c_str());
    RemovePrivateFonts(fonts);
    EXPECT_EQ(fonts.GetCount(), 0);
    // Failing here shows that the font was already taken out.
    EXPECT_FALSE(platform::RemovePrivateFont(font.c_str()));
}
