#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builder/BuildFixture.h"
#include "builder/Bytes.h"
#include "builder/DataReader.h"
#include "builder/GameProject.h"
#include "builder/GameSections.h"
#include "builder/data/GAME_DATA.h"
#include "builder/data/InterfaceSections.h"
#include "builder/data/SettingsSections.h"
#include "project/LANGUAGE.h"

namespace {
// One effect: a project without assets would be given the starter ones.
constexpr const char* kOneEffect = R"("effects":[{"uid":"E_FX","sid":1,"body":"fx"}])";

// A PCM WAV file of the bits with four bytes of samples.
std::string Wave(int bits) {
    Bytes wave;
    wave.Raw("RIFF").U32(36 + 4).Raw("WAVEfmt ").U32(16).U16(1).U16(1).U32(8000);
    wave.U32(8000 * uint32_t(bits) / 8).U16(uint16_t(bits / 8)).U16(uint16_t(bits));
    wave.Raw("data").U32(4).U32(0x80808080);
    return wave.Get();
}

class GameSectionsTest : public BuildFixture {
protected:
    // The walked sections of the last build's game data.
    GameSections& Walk() {
        m_data = std::make_unique<DATA_FILES>(ReadDataFiles(kTinyContent));
        m_reader = std::make_unique<DataReader>(m_data->game);
        m_sections = std::make_unique<GameSections>(*m_reader, int(project.GetTerms().size()));
        m_sections->Header();
        m_sections->BeforeItems();
        // Counts in the letter order C, D, E, O, P, R, S; the effect's item.
        for (int count : {0, 0, 1, 0, 0, 0, 0})
            EXPECT_EQ(m_reader->U16(), count);
        EXPECT_EQ(m_reader->Text(), "E_FX");
        m_reader->U16();
        m_reader->U8();
        EXPECT_EQ(m_reader->Text(), "fx");
        EXPECT_EQ(m_reader->U8(), 0);
        m_sections->AfterItems();
        EXPECT_TRUE(m_reader->AtEnd());
        return *m_sections;
    }
    const std::string& GameBytes() const { return m_data->game; }
    // A project of one effect.
    static std::string Bare(const std::string& game = "",
                            const std::string& scenario = Scenario()) {
        return GameProject(game, R"({"name":"Tiny","platform":"WINDOWS"})", kOneEffect, scenario);
    }
    // The document with the palette object's members, given as JSON text.
    static std::string WithPalette(std::string document, const std::string& members) {
        const std::string project = R"("project":{)";
        const size_t at = document.find(project);
        if (at != std::string::npos)
            document.insert(at + project.size(), R"("palette":{)" + members + "},");
        return document;
    }
    // The 48 bytes of the named colours that WriteSettingsSections gives the open project.
    std::string NamedColourBytes() {
        GAME_DATA data;
        BUILD_PARAMS params;
        if (!WriteSettingsSections(builder, params, data)) return "";
        DataReader game(BytesOf(data.game));
        game.Text();
        std::string bytes;
        for (int i = 0; i < kNamedColourBytes; i++)
            bytes += char(game.U8());
        return bytes;
    }
    static constexpr int kNamedColourBytes = 48;

private:
    std::unique_ptr<DATA_FILES> m_data;
    std::unique_ptr<DataReader> m_reader;
    std::unique_ptr<GameSections> m_sections;
};
} // namespace

TEST(GameSettingsTest, ButtonSizesAndVisibleButtons) {
    const std::pair<const char*, const char*> sizes[] = {
        {"x1.5", "1.5"}, {"x2", "2.0"},   {"x0.5", "1.0"}, {"x12", "1.0"},   {"", "1.0"},
        {"x", "1.0"},    {"x10", "10.0"}, {"xnan", "1.0"}, {"x1.25", "1.25"}};
    for (const auto& [setting, text] : sizes) {
        SCOPED_TRACE(setting);
        EXPECT_STREQ(FormatButtonSize(setting).GetText(), text);
    }
    for (int n = 1; n <= 6; n++) {
        SCOPED_TRACE(n);
        EXPECT_EQ(IsUserButtonVisible("135", n), n % 2 == 1);
        EXPECT_TRUE(IsUserButtonVisible("", n));
    }
}

TEST_F(GameSectionsTest, CreditsLineByLine) {
    struct CASE {
        const char* text;
        std::vector<std::u16string> lines;
    };
    const CASE cases[] = {
        {"", {}},
        {"Ann", {u"Ann"}},
        {"a\n\nb", {u"a", u" ", u"b"}},
        {"a\r\nb\rc\n", {u"a", u"b", u"c"}},
        {"\x01", {u" "}}, // converts to nothing: kept as a line
    };
    LANGUAGE english;
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        SMem stream;
        WriteCredits(builder, stream, c.text, english);
        Bytes expected;
        for (const std::u16string& line : c.lines)
            expected.Wide(line);
        expected.U16(0);
        EXPECT_EQ(BytesOf(stream), expected.Get());
    }
}

TEST_F(GameSectionsTest, CreditsOfTheProjectReachTheGameUnderTheLanguageCode) {
    // The credits tab keeps a language's text under its code; the lower-case name
    // is no key of credits.
    ASSERT_TRUE(Open(Bare(R"(,"credits":{"english":"Not these","en":"Ann\n\nBob"})")));
    ASSERT_TRUE(Build());
    EXPECT_EQ(Walk().credits, (std::vector<std::u16string>{u"Ann", u" ", u"Bob"}));
    Bytes section;
    section.Wide(u"Ann").Wide(u" ").Wide(u"Bob").U16(0);
    EXPECT_NE(GameBytes().find(section.Get()), std::string::npos);
}

TEST_F(GameSectionsTest, SettingsOfOtherTypesReadAsDefaults) {
    struct CASE {
        const char* game;
        uint8_t portrait;
        uint16_t margin;
    };
    const CASE cases[] = {
        {R"(,"portrait":"True","subtitleMargin":"77")", 1, 77},
        {R"(,"portrait":"1","subtitleMargin":"0")", 1, 24},
        {R"(,"portrait":"yes","subtitleMargin":"5000")", 0, 24},
        {R"(,"portrait":true,"subtitleMargin":50)", 0, 24},
        {R"(,"portrait":[1],"subtitleMargin":{"a":1})", 0, 24},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.game);
        ASSERT_TRUE(Open(Bare(c.game)));
        GAME_DATA data;
        BUILD_PARAMS params;
        ASSERT_TRUE(WriteSettingsSections(builder, params, data));
        DataReader game(BytesOf(data.game));
        game.Text();
        for (int i = 0; i < 48; i++)
            game.U8();
        EXPECT_EQ(game.U8(), c.portrait);
        game.U8();
        game.U8();
        game.U8();
        game.Text();
        EXPECT_EQ(game.U16(), c.margin);
        project.CloseProject();
    }
}

// A new project's palette: the default colours.
TEST_F(GameSectionsTest, NamedColoursAndAProjectWithoutCjk) {
    const char* names[16] = {"Blue",  "Brown",   "Cyan",   "DarkGreen", "Gold", "Gray",
                             "Green", "Magenta", "Maroon", "Orange",    "Pink", "Purple",
                             "Red",   "Silver",  "Yellow", "White"};
    const uint8_t colours[16][3] = {
        {0, 128, 255},  {160, 96, 32},   {72, 242, 232},  {0, 128, 0},
        {224, 160, 32}, {173, 170, 158}, {87, 230, 87},   {222, 85, 234},
        {160, 0, 0},    {255, 128, 0},   {255, 192, 192}, {138, 65, 145},
        {220, 20, 60},  {192, 192, 192}, {255, 255, 96},  {255, 255, 255}};
    std::string palette;
    for (int i = 0; i < 16; i++)
        palette += std::string(i > 0 ? "," : "") + "\"" + names[i] +
                   "\":" + std::to_string(colours[i][0] | colours[i][1] << 8 | colours[i][2] << 16);
    ASSERT_TRUE(Open(WithPalette(Bare(), palette)));
    ASSERT_TRUE(Build());
    GameSections& sections = Walk();
    Bytes expected;
    expected.Text("");
    for (const auto& colour : colours)
        expected.U8(colour[0]).U8(colour[1]).U8(colour[2]);
    DataReader game(GameBytes());
    GameSections again(game, int(project.GetTerms().size()));
    again.Header();
    const size_t at = game.Position();
    EXPECT_EQ(GameBytes().substr(at, expected.Get().size()), expected.Get());
    EXPECT_TRUE(sections.cjkFonts.empty());
    EXPECT_EQ(sections.languageNames, std::vector<std::string>{"English"});
    // Missing pictures write no record; MENU, CURSOR and the shade are there.
    ASSERT_EQ(sections.images.size(), 2u + 2u + 32u + 6u);
    EXPECT_EQ(sections.images[2], 0u);
    EXPECT_NE(sections.images[3], 0u);
    EXPECT_NE(sections.images[4], 0u);
    EXPECT_NE(sections.images[5], 0u);
    EXPECT_EQ(sections.images[6], 0u);
}

// The game gets the colours the author gave the palette; a colour the palette lacks,
// or holds as other than a number, is black.
TEST_F(GameSectionsTest, NamedColoursAreTheProjectsPalette) {
    struct CASE {
        const char* name;
        const char* palette; // members, or none for a project without palette
        std::string blue, gray, red;
    };
    const std::string black(3, '\0');
    const CASE cases[] = {
        {"Blue set to (1, 2, 3)", R"("Blue":197121,"Gray":"12","Red":255)",
         std::string("\x01\x02\x03", 3), black, std::string("\xFF\0\0", 3)},
        {"no palette", nullptr, black, black, black},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open(c.palette ? WithPalette(Bare(), c.palette) : Bare()));
        const std::string bytes = NamedColourBytes();
        ASSERT_EQ(bytes.size(), size_t(kNamedColourBytes));
        EXPECT_EQ(bytes.substr(0, 3), c.blue);
        EXPECT_EQ(bytes.substr(5 * 3, 3), c.gray);
        EXPECT_EQ(bytes.substr(12 * 3, 3), c.red);
        for (int colour : {1, 4, 15})
            EXPECT_EQ(bytes.substr(size_t(colour) * 3, 3), black) << colour;
        project.CloseProject();
    }
}

TEST_F(GameSectionsTest, ScenarioBoxesWithTheirLinks) {
    const std::string scenario =
        R"({"board":{"nextid":20,"boxes":[)"
        R"({"type":257,"id":1,"name":"start","plugs":[{"id":2,"type":3,"trgs":[9]}]},)"
        R"({"type":258,"id":8,"name":"#seq","plugs":[{"id":9,"type":2},)"
        R"({"id":10,"type":3,"trgs":[6,7]}]},)"
        R"({"type":261,"id":5,"name":"or","plugs":[{"id":6,"type":2},{"id":7,"type":2},)"
        R"({"id":11,"type":3,"trgs":[4]}]},)"
        R"({"type":260,"id":3,"name":"end","plugs":[{"id":4,"type":2}]}]}})";
    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        ASSERT_TRUE(Open(Bare("", scenario)));
        ASSERT_TRUE(Build(debug ? BUILD_PARAMS::kDebug : BUILD_PARAMS::kRelease));
        GameSections& sections = Walk();
        Bytes expected;
        auto marks = [&expected, debug]() {
            if (debug) expected.U8(0).U8(0);
        };
        expected.U32(0).U32(4);
        // start: no sources, its output to the sequence's input, no input links
        expected.U16(257).U32(1).U16(0).U8(0).U8(1).U32(8).U8(0xFF).U8(0);
        marks();
        // sequence start without its end: partner 0
        expected.U16(258).U32(8).U32(0).U16(0).U8(1).U32(1).U8(0);
        expected.U8(2).U32(5).U8(0xFE).U32(5).U8(0xFF).U8(1);
        marks();
        // OR short of its last two plugs: a 0 for each
        expected.U16(261).U32(5).U16(0).U8(1).U32(8).U8(0).U8(1).U32(3).U8(0xFF);
        expected.U8(1).U32(8).U8(0).U8(0).U8(0).U8(1).U8(1);
        marks();
        expected.U16(260).U32(3).U16(0).U8(1).U32(5).U8(0).U8(0).U8(1);
        marks();
        EXPECT_EQ(GameBytes().substr(sections.scenarioAt, expected.Get().size()), expected.Get());
        project.CloseProject();
    }
}

TEST_F(GameSectionsTest, MoreLinksThanACountHolds) {
    // start -> 256 puzzles -> end: the start box has one link too many.
    std::string boxes = R"({"type":257,"id":1,"name":"start","plugs":[{"id":2,"type":3,"trgs":[)";
    for (int i = 0; i < 256; i++)
        boxes += (i ? "," : "") + std::to_string(10 + 3 * i);
    boxes += R"(]}]},{"type":260,"id":3,"name":"end","plugs":[{"id":4,"type":2}]})";
    for (int i = 0; i < 256; i++) {
        const int id = 9 + 3 * i;
        boxes += R"(,{"type":256,"id":)" + std::to_string(id) + R"(,"name":"#p)" +
                 std::to_string(i) + R"(","plugs":[{"id":)" + std::to_string(id + 1) +
                 R"(,"type":2},{"id":)" + std::to_string(id + 2) + R"(,"type":3,"trgs":[4]}]})";
    }
    ASSERT_TRUE(Open(Bare("", R"({"board":{"nextid":900,"boxes":[)" + boxes + "]}}")));
    EXPECT_FALSE(Build());
    EXPECT_EQ(LastLine(), "ERROR: too many links on box 1");
}

TEST_F(GameSectionsTest, ChaptersBySortedNameInRange) {
    ASSERT_TRUE(Open(Bare()));
    MakeFolder("Game/SCENARIO");
    MakeFile("Game/SCENARIO/CHAPTER300.sav", "y");
    MakeFile("Game/SCENARIO/CHAPTER2.sav", "ab");
    MakeFile("Game/SCENARIO/CHAPTER0.sav", "x");
    MakeFile("Game/SCENARIO/OTHER.sav", "z");
    ASSERT_TRUE(Build());
    EXPECT_EQ(Walk().chapterNumbers, (std::vector<int>{0, 2, 0}));
    for (int i = 0; i < 256; i++)
        MakeFile("Game/SCENARIO/CHAPTER" + std::to_string(1000 + i) + ".sav", "");
    EXPECT_FALSE(Build());
    EXPECT_TRUE(host.Logged("ERROR: too many chapters in SCENARIO\\"));
}

TEST_F(GameSectionsTest, InterfacePicturesThatDoNotConvert) {
    struct CASE {
        const char* name;
        const char* file;
        const char* content; // null: a picture of the side, or removed for side 0
        int side;
        const char* line;
    };
    const CASE cases[] = {
        {"no menu", "MENU.png", nullptr, 0, "ERROR: missing IMAGE/MENU.png"},
        {"cursor not a picture", "CURSOR.png", "junk", 0, "ERROR: missing IMAGE/CURSOR.png"},
        {"help not a picture", "HELP.png", "junk", 0, "ERROR: cannot convert "},
        {"a 2 x 2 help picture", "HELP.png", nullptr, 2, "ERROR: cannot convert "},
        {"a 2 x 2 user button", "USERBTN4.png", nullptr, 2, "ERROR: cannot convert "},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        host.lines.clear();
        ASSERT_TRUE(Open(Bare()));
        const std::string path = std::string("Game/IMAGE/") + c.file;
        if (c.content)
            MakeFile(path, c.content);
        else if (c.side > 0)
            MakePicture(path, c.side, c.side);
        else
            std::filesystem::remove(Os(path));
        EXPECT_FALSE(Build());
        const std::string file = std::string("IMAGE/") + c.file;
        bool logged = false;
        for (const std::string& line : host.lines)
            logged = logged || (line.rfind(c.line, 0) == 0 && line.size() > file.size() &&
                                line.compare(line.size() - file.size(), file.size(), file) == 0);
        EXPECT_TRUE(logged) << LastLine();
        project.CloseProject();
        std::filesystem::remove(Os(path));
    }
}

TEST_F(GameSectionsTest, SoundsSortedAndRefused) {
    ASSERT_TRUE(Open(Bare(R"(,"preloadSounds":"2")")));
    MakeFolder("Game/SOUND");
    MakeFile("Game/SOUND/b.wav", Wave(16));
    MakeFile("Game/SOUND/a.wav", Wave(8));
    ASSERT_TRUE(Build());
    GameSections& sections = Walk();
    EXPECT_EQ(sections.preloadSounds, 1);
    EXPECT_EQ(sections.soundTitles, (std::vector<std::string>{"a", "b"}));
    MakeFile("Game/SOUND/c.wav", "OggS");
    EXPECT_FALSE(Build());
    EXPECT_TRUE(host.Logged("ERROR: file format not supported => SOUND/c.wav"));
}
