#include "platform/Fonts.h"

#include "common/TempTree.h"

#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <set>
#include <string>

using namespace platform;

namespace {

// What fontconfig gives for a family (or an alias): the font's family and file.
std::pair<std::string, std::string> Match(const char* family) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    // Applies the configuration's rules, which is where an alias gets its replacement families; it
    // has to come before the match. The null configuration means the current one.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // Gives the closest font even when the family is not installed, so callers compare the
    // returned name instead of taking a result as proof.
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    std::pair<std::string, std::string> found;
    FcChar8* text = nullptr;
    // The text belongs to the font pattern, so it is copied into the pair before the pattern is
    // destroyed. A value that is not there leaves its string empty.
    if (font && FcPatternGetString(font, FC_FAMILY, 0, &text) == FcResultMatch)
        found.first = reinterpret_cast<const char*>(text);
    if (font && FcPatternGetString(font, FC_FILE, 0, &text) == FcResultMatch)
        found.second = reinterpret_cast<const char*>(text);
    if (font) FcPatternDestroy(font);
    FcPatternDestroy(pattern);
    return found;
}

// Whether fontconfig lists a font from that file.
bool IsListed(const std::string& file) {
    FcPattern* pattern = FcPatternCreate();
    // The file is the pattern's only condition, so a single listed font is enough to show that
    // fontconfig knows it.
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool listed = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return listed;
}

} // namespace

TEST(Fonts, FamiliesOfInstalledFontsAreListedAndFound) {
    std::set<std::string> families;
    EnumerateFontFamilies([&](const char* family) {
        families.insert(family);
        return true;
    });
    EXPECT_TRUE(families.count("DejaVu Sans"));
    EXPECT_TRUE(families.count("DejaVu Sans Mono"));
    for (const std::string& family : families)
        EXPECT_TRUE(HasFontFamily(family.c_str())) << family;
    // Lookup ignores case: the listed name is "DejaVu Sans".
    EXPECT_TRUE(HasFontFamily("dejavu sans"));
}

TEST(Fonts, EnumerationStopsWhenAsked) {
    int visits = 0;
    // Returns true on the first visit (1 < 2) and false on the second (2 < 2), so a count of 2
    // shows that no third call came. At least two families must be installed.
    EnumerateFontFamilies([&](const char*) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
}

TEST(Fonts, UnknownFamiliesAndAliasesAreNotFamilies) {
    // Fontconfig would match a font for "sans-serif" too; only a family's own name may count here.
    for (const char* family : {"", "No Such Family 12345", "sans-serif"}) {
        SCOPED_TRACE(family);
        EXPECT_FALSE(HasFontFamily(family));
    }
    EXPECT_FALSE(HasFontFamily(nullptr));
}

TEST(Fonts, WindowsFacesStandForInstalledOnes) {
    ASSERT_TRUE(InitFonts());
    struct Case {
        const char* face;
        const char* standIn;
    } cases[] = {{"Segoe UI", "DejaVu Sans"},         {"Consolas", "DejaVu Sans Mono"},
                 {"Courier New", "DejaVu Sans Mono"}, {"Malgun Gothic", "Noto Sans CJK KR"},
                 {"MS Gothic", "Noto Sans CJK JP"},   {"Microsoft JhengHei", "Noto Sans CJK TC"},
                 {"Arial", "Liberation Sans"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        if (HasFontFamily(c.face)) continue; // the real face is installed here
        EXPECT_EQ(Match(c.face).first, c.standIn);
    }
}

// Copies an installed font under new file names, giving files with valid font data that fontconfig
// does not list until a test adds them.
class PrivateFonts : public TempTree {
protected:
    void SetUp() override {
        TempTree::SetUp();
        ASSERT_TRUE(InitFonts());
        std::string installed = Match("DejaVu Sans").second;
        // An empty path would make copy_file throw, so the set-up stops here if no font file was
        // found.
        ASSERT_FALSE(installed.empty());
        std::filesystem::copy_file(installed, Os("First.ttf"));
        std::filesystem::copy_file(installed, Os("Second.ttf"));
        MakeFile("NotAFont.ttf", "plain text");
    }
};

TEST_F(PrivateFonts, EachAdditionNeedsItsOwnRemoval) {
    EXPECT_FALSE(IsListed(Os("First.ttf")));
    ASSERT_TRUE(AddPrivateFont(Path("First.ttf").c_str()));
    // The same file in other letter case counts as a second addition, not a new font. The first
    // removal brings the count from 2 to 1 and the file stays listed; the second unlists it, and a
    // third has nothing to remove and fails.
    ASSERT_TRUE(AddPrivateFont(Path("FIRST.TTF").c_str()));
    EXPECT_TRUE(IsListed(Os("First.ttf")));
    EXPECT_TRUE(RemovePrivateFont(Path("First.ttf").c_str()));
    EXPECT_TRUE(IsListed(Os("First.ttf")));
    EXPECT_TRUE(RemovePrivateFont(Path("First.ttf").c_str()));
    EXPECT_FALSE(IsListed(Os("First.ttf")));
    EXPECT_FALSE(RemovePrivateFont(Path("First.ttf").c_str()));
}

// Both files hold the same font and so the same family name; removal must go by file, or taking
// out the first would lose the second as well.
TEST_F(PrivateFonts, RemovingOneKeepsTheOthers) {
    ASSERT_TRUE(AddPrivateFont(Path("First.ttf").c_str()));
    ASSERT_TRUE(AddPrivateFont(Path("Second.ttf").c_str()));
    EXPECT_TRUE(RemovePrivateFont(Path("First.ttf").c_str()));
    EXPECT_FALSE(IsListed(Os("First.ttf")));
    EXPECT_TRUE(IsListed(Os("Second.ttf")));
    EXPECT_TRUE(RemovePrivateFont(Path("Second.ttf").c_str()));
    EXPECT_FALSE(IsListed(Os("Second.ttf")));
}

TEST_F(PrivateFonts, FilesWithoutFontsAreRefused) {
    EXPECT_FALSE(AddPrivateFont(Path("NotAFont.ttf").c_str()));
    EXPECT_FALSE(AddPrivateFont(Path("Missing.ttf").c_str()));
    EXPECT_FALSE(AddPrivateFont(nullptr));
    // A refused addition leaves no count behind, so there is nothing to remove.
    EXPECT_FALSE(RemovePrivateFont(Path("NotAFont.ttf").c_str()));
}
