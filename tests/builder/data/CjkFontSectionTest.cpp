/*
 * Covers the Japanese or author-named CJK font that a build puts into the game data, and the cache
 * that a live build keeps for it in the play_windows folder. The tests build a small project, cut
 * the font block out of the result and compare it between builds. Whether a font was generated or
 * reused is read from the log lines and from the write times of the cache files. A separate test
 * gives ReadFontBlockPages whole and damaged blocks directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "builder/BuildFixture.h"
#include "builder/Bytes.h"
#include "builder/DataReader.h"
#include "builder/GameProject.h"
#include "builder/GameSections.h"
#include "builder/data/FontBlock.h"
#include "common/GraphicsDevice.h"
#include "core/formats/SJsonObj.h"
#include "core/io/SMem.h"

namespace {
constexpr const char* kCache = "Game/BINARIES/play_windows/cjk/";
constexpr const char* kPlayBuilds =
    R"({"name":"Tiny","platform":"WINDOWS"},{"name":"play_windows","platform":"WINDOWS"})";
constexpr const char* kAssets = R"("effects":[{"uid":"E_FX","sid":1,"body":"fx"}])";
// The epoch of the file clock: a file that a build has just written cannot carry this time, so
// finding it again means that the file was left alone.
const std::filesystem::file_time_type kLongAgo{};

class CjkFontSectionTest : public BuildFixture, public GraphicsDevice {
protected:
    // A game in English and Japanese with the builds given.
    void OpenJapanese(const char* builds) {
        // The language is switched on in the project's JSON first, because LoadProjectLanguages
        // has to see the entry.
        ASSERT_TRUE(Open(GameProject("", builds, kAssets)));
        project.GetLanguagesJson()->SetString("japanese", "1");
        project.LoadProjectLanguages();
    }
    // The Japanese font block of the last build.
    std::string JapaneseBlock() {
        // The block has no fixed place, so the whole game data is walked in order. The reads
        // between BeforeItems and AfterItems match the single effect of kAssets; another asset
        // there would shift all that follows, which the AtEnd check reports.
        const std::string game = ReadDataFiles(kTinyContent).game;
        DataReader reader(game);
        GameSections sections(reader, int(project.GetTerms().size()));
        sections.Header();
        sections.BeforeItems();
        for (int i = 0; i < 7; i++)
            reader.U16(); // the counts, then E_FX: its sid, kind and body
        reader.Text();
        reader.U16();
        reader.U8();
        reader.Text();
        reader.U8();
        sections.AfterItems();
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_EQ(sections.cjkFonts, std::vector<std::string>{"Japanese"});
        // Anything but exactly one block gives an empty string, which callers must tell from a
        // real block.
        if (sections.cjkBlocks.size() != 1) return "";
        return game.substr(sections.cjkBlocks[0].first, sections.cjkBlocks[0].second);
    }
    // Each generated font logs a line such as "  200 characters", and the suffix with its space is
    // 11 bytes long. The lines of earlier builds stay in the log, so the count runs over the whole
    // test.
    int Generated() const {
        int count = 0;
        for (const std::string& line : host.lines)
            if (line.size() > 11 && line.compare(line.size() - 11, 11, " characters") == 0) count++;
        return count;
    }
    void Age(const std::string& file) {
        std::filesystem::last_write_time(Os(kCache + file), kLongAgo);
    }
    bool Untouched(const std::string& file) {
        return std::filesystem::last_write_time(Os(kCache + file)) == kLongAgo;
    }
};
} // namespace

TEST(FontBlockPagesTest, OnlyAWholeBlockGivesItsPages) {
    // These 9 bytes and the 16-bit character count make the 11-byte block header. One character
    // adds 8 bytes and two page sizes add 8, so the whole block is 27 bytes long.
    const std::string head =
        Bytes().U8(1).U16(1024).U8(2).U8(2).U8(34).U8(16).U8(128).U8(128).Get();
    const std::string oneChar = Bytes().U16(0x3042).U8(1).U16(2).U16(2).U8(30).Get();
    struct CASE {
        const char* name;
        std::string bytes;
        bool whole;
    };
    // The length must fit the counts exactly: 23 bytes lack a page size and 28 have one byte too
    // many. A claim of 200 pages without characters would need 11 + 800 bytes, but only 15 are
    // there.
    const CASE cases[] = {
        {"one character, two pages", head + Bytes().U16(1).Raw(oneChar).U32(1234).U32(7).Get(),
         true},
        {"three bytes", "\x01\x00\x04", false},
        {"a page size short", head + Bytes().U16(1).Raw(oneChar).U32(1234).Get(), false},
        {"a byte over", head + Bytes().U16(1).Raw(oneChar).U32(1234).U32(7).U8(0).Get(), false},
        {"200 pages claimed", Bytes().U8(1).U16(1024).U8(200).U32(0).U8(0).U16(0).U32(9).Get(),
         false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SMem block;
        block.Write(c.bytes.data(), int(c.bytes.size()));
        // The list starts with a stale value to show that a refused block leaves it empty and a
        // good one replaces its content.
        std::vector<uint32_t> sizes{99};
        EXPECT_EQ(ReadFontBlockPages(block, sizes), c.whole);
        const std::vector<uint32_t> expected =
            c.whole ? std::vector<uint32_t>{1234, 7} : std::vector<uint32_t>{};
        EXPECT_EQ(sizes, expected);
    }
}

TEST_F(CjkFontSectionTest, ALiveBuildReusesItsCacheWhileItIsWhole) {
    OpenJapanese(kPlayBuilds);
    const int live = BUILD_PARAMS::kDebug | BUILD_PARAMS::kLive;
    ASSERT_TRUE(Build(live)) << LastLine();
    EXPECT_TRUE(host.Logged("Building CJK font for Japanese\x85"));
    const std::string first = JapaneseBlock();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Generated(), 1);
    const std::vector<std::string> files = {"japanese_abc", "japanese_bin", "japanese_png0"};
    // Ageing comes after the first build has written the files, so that any rewrite by the second
    // build shows.
    for (const std::string& file : files)
        Age(file);

    ASSERT_TRUE(Build(live));
    EXPECT_EQ(Generated(), 1);
    EXPECT_EQ(JapaneseBlock(), first);
    for (const std::string& file : files)
        EXPECT_TRUE(Untouched(file)) << file;

    struct CASE {
        const char* name;
        std::string bin;
    };
    const std::string whole = ReadFile(std::string(kCache) + "japanese_bin");
    std::string manyPages = whole;
    // The cached block has no slot before it, so byte 3 is the page count, after the version byte
    // and the 16-bit page size.
    manyPages[3] = char(200);
    const CASE damaged[] = {{"a 3-byte block", "\x01\x00\x04"},
                            {"200 pages and one file", manyPages}};
    int generated = 1;
    for (const CASE& c : damaged) {
        SCOPED_TRACE(c.name);
        MakeFile(std::string(kCache) + "japanese_bin", c.bin);
        ASSERT_TRUE(Build(live));
        // Each damaged cache must cost exactly one new generation, and the rebuilt file must again
        // equal the whole one.
        EXPECT_EQ(Generated(), ++generated);
        EXPECT_EQ(JapaneseBlock(), first);
        EXPECT_EQ(ReadFile(std::string(kCache) + "japanese_bin"), whole);
    }
}

// Both conditions are needed, so each half takes one away: first a live build without
// play_windows, then a debug build that has play_windows but is not live.
TEST_F(CjkFontSectionTest, NoCacheWithoutAPlayBuildOrOutsideALiveBuild) {
    OpenJapanese(R"({"name":"Tiny","platform":"WINDOWS"})");
    ASSERT_TRUE(Build(BUILD_PARAMS::kDebug | BUILD_PARAMS::kLive)) << LastLine();
    EXPECT_FALSE(JapaneseBlock().empty());
    EXPECT_FALSE(OsExists("Game/BINARIES/play_windows"));
    project.CloseProject();
    OpenJapanese(kPlayBuilds);
    ASSERT_TRUE(Build(BUILD_PARAMS::kDebug)) << LastLine();
    EXPECT_FALSE(OsExists(std::string(kCache) + "japanese_bin"));
}

// A project's language is named by the author's text: its cache files are named
// by its slot, and the cache folder is the project's own, so that a name or a
// link never leads the files out of the project.
TEST_F(CjkFontSectionTest, TheCacheStaysInTheProjectWhateverTheNamesAndLinks) {
    MakeFolder("outside");
    MakeFolder("Game/TEXT");
    // Four steps up from the cjk folder lead to the parent of Game, so a file named after this
    // language would land in the outside folder.
    MakeFile("Game/TEXT/LOCALIZATION.jsn",
             R"({"../../../../outside/pwn":{"settings":{"id":"pw","cjk":true}},)"
             R"("Second":{"settings":{"id":"b"}},"Third":{"settings":{"id":"c"}},)"
             R"("Fourth":{"settings":{"id":"d"}}})");
    ASSERT_TRUE(Open(GameProject("", kPlayBuilds, kAssets)));
    project.GetLanguagesJson()->SetString("../../../../outside/pwn", "1");
    project.LoadProjectLanguages();
    const int live = BUILD_PARAMS::kDebug | BUILD_PARAMS::kLive;
    ASSERT_TRUE(Build(live)) << LastLine();
    EXPECT_TRUE(OsNames("outside").empty());
    EXPECT_EQ(OsNames(kCache),
              (std::vector<std::string>{"language13_abc", "language13_bin", "language13_png0"}));

    // Each level of the cache path becomes a link in turn. The old folders go first, as the link
    // cannot be created over an existing one, and only the link's parent is made again.
    for (const char* link :
         {"Game/BINARIES", "Game/BINARIES/play_windows", "Game/BINARIES/play_windows/cjk"}) {
        SCOPED_TRACE(link);
        std::filesystem::remove_all(Os("Game/BINARIES"));
        std::filesystem::create_directories(Os(link).substr(0, Os(link).rfind('/')));
        std::filesystem::create_directory_symlink(Os("outside"), Os(link));
        ASSERT_TRUE(Build(live)) << LastLine();
        EXPECT_TRUE(OsNames("outside").empty());
        // The build must have put a real folder in place of the link and written its three files
        // there.
        EXPECT_FALSE(std::filesystem::is_symlink(Os(link)));
        EXPECT_EQ(OsNames(kCache).size(), 3u);
    }
}
