/*
 * Checks how PProjectModel turns the loosely typed members of a project document into usable
 * settings. Most tests write raw texts into the game or savegame object, then compare the getters'
 * answers with a table, so that defaults, limits and letter case are pinned down row by row.
 * Others parse a whole document, or watch which accessors create members and which leave the
 * document as it was. The last groups cover changes: giving a role to a scene and setting a
 * palette colour, where the stored value and the recorded calls or current colours must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProjectFixture.h"
#include "core/formats/SJsonArray.h"
#include "project/VOCABULARY.h"

namespace {

class GameSettings : public ProjectFixture {
protected:
    // The base set-up has to run first, and the ASSERT ends a test before its body if the file
    // does not open, because the helpers below dereference pointers that are null without a
    // project.
    void SetUp() override {
        ProjectFixture::SetUp();
        ASSERT_TRUE(OpenFixture("Minimal.varnok"));
    }
    // Fetches the object anew at each call, so no reference outlives a reparse or a close. The
    // call itself makes the object if it is absent, which matters to tests that count members.
    SJsonObj& Game() { return *project.GetGameJson(); }
    SJsonObj& Savegame() { return *project.GetSavegameJson(); }
};

TEST_F(GameSettings, FileSafeNameAndTitle) {
    struct CASE {
        const char* name;
        const char* title;
        const char* safe;
        // The shown title is the title, or the name when the title is empty, turned from
        // single-byte text into UTF-8: \xC9 becomes \xC3\x89. A leading @ is dropped and the rest
        // then stays byte for byte, so @Abc\xE9 keeps its \xE9.
        const char* shown;
    } cases[] = {
        {"\xC9lan Vital 2!", "", "ElanVital2", "\xC3\x89lan Vital 2!"},
        {"???", "", "NoName", "???"},
        {"", "", "NoName", ""},
        {"My Game", "", "MyGame", "My Game"},
        {"My Game", "@Abc\xE9", "MyGame", "Abc\xE9"},
        {"x", "Caf\xE9", "x", "Caf\xC3\xA9"},
        {"a_b-c\xB5", "", "abc", "a_b-c\xC2\xB5"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Game().SetString("name", c.name);
        Game().SetString("title", c.title);
        EXPECT_STREQ(project.GetGameNameRaw().GetText(), c.name);
        EXPECT_STREQ(project.GetGameName().GetText(), c.safe);
        EXPECT_STREQ(project.GetGameTitle().GetText(), c.shown);
    }
}

TEST_F(GameSettings, VersionHasThreeNumbers) {
    struct CASE {
        const char* stored;
        const char* version;
    } cases[] = {
        {nullptr, "1.0.0"},   {"", "1.0.0"},     {"1", "1.0.0"},    {"1.2", "1.2.0"},
        {"1.2.3.4", "1.2.3"}, {"x1.2", "0.2.0"}, {"1..2", "1.0.2"}, {"01.5", "1.5.0"},
        {" 3", "3.0.0"},      {"7a.b", "7.0.0"}, {"2.", "2.0.0"},   {"-1.5", "-1.5.0"},
    };
    // Each of the first three parts counts by its leading number, and a part without one counts as
    // 0: x1.2 gives 0.2.0 and 7a.b gives 7.0.0. Further parts are dropped. An absent or empty
    // version is 1.0.0 as a whole, not 0.0.0.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored)
            Game().SetString("version", c.stored);
        else
            Game().Remove(Game().Get("version"));
        EXPECT_STREQ(project.GetGameVersion().GetText(), c.version);
    }
    Game().SetInt("version", 2);
    EXPECT_STREQ(project.GetGameVersion().GetText(), "1.0.0") << "a number is no text";
}

TEST_F(GameSettings, ScreenSizeAndSplashDurations) {
    struct CASE {
        const char* stored;
        int width;
        int height;
        int splash;
    } cases[] = {
        {"0", 1820, 1024, 0},
        {"-5", 1820, 1024, 0},
        {"5000", 1820, 1024, 255},
        {"4096", 4096, 4096, 255},
        {"4097", 1820, 1024, 255},
        {"1280px", 1280, 1280, 255},
        {"", 1820, 1024, 0},
        {"1", 1, 1, 1},
        {"99999999999", 1820, 1024, 255},
        {"12s", 12, 12, 12},
        {"-3", 1820, 1024, 0},
        {"300", 300, 300, 255},
    };
    // One text serves two rules. A width or height counts only from 1 to 4096, otherwise 1820 or
    // 1024 is used, so 4097 falls back. A splash duration is clamped to 0 to 255 instead, so the
    // same 4097 gives 255.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.stored);
        Game().SetString("width", c.stored);
        Game().SetString("height", c.stored);
        Game().SetString("splashDuration2", c.stored);
        EXPECT_EQ(project.GetGameWidth(), c.width);
        EXPECT_EQ(project.GetGameHeight(), c.height);
        EXPECT_EQ(project.GetSplashDuration(2), c.splash);
        EXPECT_EQ(project.GetSplashDuration(1), 0) << "absent";
    }
    // Both sizes lie within the limits, so no default takes part: 1000 / 500 = 2.
    Game().SetString("width", "1000");
    Game().SetString("height", "500");
    EXPECT_FLOAT_EQ(project.GetGameAspect(), 2.0f);
}

TEST_F(GameSettings, RatioModes) {
    struct CASE {
        const char* stored;
        int less;
        int great;
    } cases[] = {
        {"crop (left)", 5, 0},
        {"Letterbox", 1, 0},
        {"LETTERBOX (TOP)", 2, 0},
        {"Letterbox (Bottom)", 3, 0},
        {"Crop", 4, 3},
        {"CROP (RIGHT)", 6, 0},
        {"Letterbox (Left)", 0, 1},
        {"letterbox (right)", 0, 2},
        {"Crop (Top)", 0, 4},
        {"Crop (Bottom)", 0, 5},
        {"Scroll", 0, 0},
        {"", 0, 0},
        {"CROP ", 0, 0},
    };
    // Both members get the same text, yet the two modes number it differently: Crop is 4 for true
    // and 3 for false. A text that has a meaning only for the other mode gives 0, as does CROP
    // with a trailing blank, since nothing is trimmed.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.stored);
        Game().SetString("ratioLess", c.stored);
        Game().SetString("ratioGreat", c.stored);
        EXPECT_EQ(project.GetRatioMode(true), c.less);
        EXPECT_EQ(project.GetRatioMode(false), c.great);
    }
}

TEST_F(GameSettings, Savegames) {
    struct CASE {
        const char* disabled;
        bool enabled;
    } cases[] = {{"TRUE", false}, {"true", false}, {"1", false}, {"yes", true},
                 {"0", true},     {"", true},      {" 1", true}, {"True ", true}};
    // Savegames are switched off only by the exact text 1 or by true in any letter case.
    // Everything else leaves them on, including a stray blank before or after.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.disabled);
        Savegame().SetString("disabled", c.disabled);
        EXPECT_EQ(project.IsSavegameEnabled(), c.enabled);
    }
    // The member now changes its kind from text to boolean, so the getter finds no text to compare
    // and savegames count as enabled.
    Savegame().SetBool("disabled", true);
    EXPECT_TRUE(project.IsSavegameEnabled()) << "a boolean is no text";
    Savegame().SetString("version", "3");
    EXPECT_EQ(project.GetSavegameVersion(), 3);
}

TEST_F(GameSettings, SaveServerNeedsBothTexts) {
    struct CASE {
        const char* server;
        const char* game;
        const char* answerServer;
        const char* answerGame;
    } cases[] = {
        {"srv/save", "abc", "srv/save/", "abc"},
        {"srv/save/", "abc", "srv/save/", "abc"},
        {"srv\\save\\", "abc", "srv\\save\\", "abc"},
        {"srv/save", "", "", ""},
        {"", "abc", "", ""},
    };
    // A slash is added to the server only if it ends in neither kind of slash. If either text is
    // empty, both answers are empty, so callers never see half a setting.
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.server);
        Savegame().SetString("server", c.server);
        Savegame().SetString("serverGame", c.game);
        EXPECT_STREQ(project.GetGameServer().GetText(), c.answerServer);
        EXPECT_STREQ(project.GetServerGame().GetText(), c.answerGame);
        EXPECT_EQ(project.HasGameServer(), *c.answerServer != 0);
    }
}

TEST_F(GameSettings, PlayBuildsAndPackages) {
    // Items 0 to 2 are near misses: a bare number, a web build with the Windows name, and a web
    // build that is Public. That leaves item 3 for Windows and item 4, whose distribution is
    // Local, for the web.
    ASSERT_TRUE(project.GetProjectDocument().Parse(
        "{\"general\":{\"version\":\"15\"},\"project\":{\"game\":{\"package\":\"com.game\","
        "\"builds\":[7,{\"platform\":\"web\",\"name\":\"play_windows\"},"
        "{\"platform\":\"WEB\",\"name\":\"play_web\",\"distribution\":\"Public\"},"
        "{\"platform\":\"WINDOWS\",\"name\":\"play_windows\",\"package\":\"\"},"
        "{\"platform\":\"WEB\",\"name\":\"play_web\",\"distribution\":\"Local\","
        "\"package\":\"com.web\"}]}}}",
        nullptr));
    SJsonArray* builds = project.GetBuilds();
    ASSERT_EQ(builds->GetCount(), 5);
    EXPECT_EQ(project.GetPlayWindowsBuild(), builds->GetItemAt(3));
    EXPECT_EQ(project.GetPlayWebBuild(), builds->GetItemAt(4));
    EXPECT_TRUE(builds->GetItemAt(0)->IsValue()) << "finders leave other items alone";
    // The build's own package is empty, so the game's com.game stands in for it. The web build's
    // com.web wins over the game's, and a null build asks for the game's package directly.
    EXPECT_STREQ(project.GetGamePackage(project.GetPlayWindowsBuild()).GetText(), "com.game");
    EXPECT_STREQ(project.GetGamePackage(project.GetPlayWebBuild()).GetText(), "com.web");
    EXPECT_STREQ(project.GetGamePackage(nullptr).GetText(), "com.game");
}

TEST_F(GameSettings, ReadingMakesNothing) {
    // Game() and Savegame() are not used before the count is compared, because they would make the
    // very members whose absence is being checked.
    SJsonObj& document = project.GetProjectDocument();
    int members = document.GetCount();
    EXPECT_EQ(project.GetGameWidth(), 1820);
    EXPECT_STREQ(project.GetGameVersion().GetText(), "1.0.0");
    EXPECT_STREQ(project.GetGameName().GetText(), "NoName");
    EXPECT_TRUE(project.IsSavegameEnabled());
    EXPECT_FALSE(project.HasGameServer());
    EXPECT_EQ(project.GetPlayWindowsBuild(), nullptr);
    EXPECT_EQ(project.GetNativeLanguage(), nullptr);
    SStringArray adjustments;
    project.ListAdjustments(adjustments);
    EXPECT_EQ(document.GetCount(), members) << "the build worker never writes the document";
    EXPECT_EQ(document.Get("project"), nullptr);

    // One call makes the whole path of project, game and savegame, none of which was there a
    // moment ago.
    ASSERT_NE(project.GetSavegameJson(), nullptr);
    EXPECT_NE(document.Get("project"), nullptr) << "the object accessors make their path";
    EXPECT_TRUE(project.GetGameJson()->Get("savegame")->IsObj());
}

TEST_F(GameSettings, ObjectAccessorsReplaceMembersOfAnotherKind) {
    // A text and a number stand where an array and an object are wanted. The accessors swap them
    // for the right kind instead of returning null, so null is left to mean that no project is
    // open.
    Game().SetString("builds", "none");
    Game().SetInt("languages", 1);
    EXPECT_TRUE(project.GetBuilds()->IsArray());
    EXPECT_TRUE(project.GetLanguagesJson()->IsObj());
    // Equal pointers show that the accessor hands out the member inside the document, not a copy,
    // so edits through it are saved with the project.
    EXPECT_EQ(project.GetCreditsJson(), project.GetGameJson()->GetObj("credits"));
    EXPECT_EQ(project.GetScriptsJson(), project.GetGameJson()->GetObj("scripts"));
    project.CloseProject();
    EXPECT_EQ(project.GetGameJson(), nullptr);
    EXPECT_EQ(project.GetBuilds(), nullptr);
}

TEST_F(GameSettings, AdjustmentsAreListedOnceSorted) {
    // The second Night, the empty name, the bare 7 and the numeric name are all to be passed over,
    // which leaves Night and Dusk.
    ASSERT_TRUE(project.GetProjectDocument().Parse(
        "{\"general\":{\"version\":\"15\"},\"adjustments\":[{\"name\":\"Night\"},"
        "{\"name\":\"Dusk\"},{\"name\":\"Night\"},{\"name\":\"\"},7,{\"name\":3}]}",
        nullptr));
    SStringArray list;
    // An entry put in beforehand shows that listing adds to the caller's array and does not clear
    // it.
    list.Add("Dawn");
    project.ListAdjustments(list);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_STREQ(list.GetAt(0).GetText(), "Dawn");
    EXPECT_STREQ(list.GetAt(1).GetText(), "Dusk");
    EXPECT_STREQ(list.GetAt(2).GetText(), "Night");
}

TEST_F(GameSettings, OtherTextsAsStored) {
    struct CASE {
        const char* key;
        SString (PProjectModel::*read)() const;
    } cases[] = {
        {"author", &PProjectModel::GetGameAuthor},
        {"earlyAccessDate", &PProjectModel::GetEarlyAccessDate},
        {"copyright", &PProjectModel::GetGameCopyright},
        {"font", &PProjectModel::GetGameFont},
        {"adjustment", &PProjectModel::GetGameAdjustment},
        {"hudAdjustment", &PProjectModel::GetHudAdjustment},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        // The inner parentheses are needed because a call binds tighter than the .* operator. The
        // blanks and the \xE9 byte must come back unchanged: these texts are neither trimmed nor
        // converted, unlike the title.
        EXPECT_TRUE((project.*c.read)().IsEmpty());
        Game().SetString(c.key, " As \xE9 stored ");
        EXPECT_STREQ((project.*c.read)().GetText(), " As \xE9 stored ");
    }
}

class SceneRoles : public ProjectFixture {};

TEST_F(SceneRoles, ARoleBelongsToOneScene) {
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    SJsonObj* home = project.FindAsset("S_HOME");
    SJsonObj* yard = project.FindAsset("S_YARD");
    auto roleOf = [](SJsonObj* scene) {
        return std::string(scene->GetObj("scene")->GetString("role").GetText());
    };
    // The yard held this role in lower case. Giving it to another scene must take it from the yard
    // first, or two scenes would answer for one role.
    project.SetSceneRole("R_GUARD", "S_HOME");
    EXPECT_EQ(roleOf(yard), "") << "r_guard is the same role, letter case ignored";
    EXPECT_EQ(roleOf(home), "R_GUARD");
    EXPECT_EQ(project.TakeCalls(),
              (std::vector<std::string>{"RefreshSceneChoice R_GUARD", "OnModifiedChanged 1"}));

    project.SetSceneRole("R_GUARD", "");
    EXPECT_EQ(roleOf(home), "") << "an empty scene only clears";
    // Neither target is a scene, one being absent and the other an object. The call must not make
    // a scene member in the object on the way.
    project.SetSceneRole("R_GUARD", "S_NOWHERE");
    project.SetSceneRole("R_GUARD", "O_HERO");
    EXPECT_EQ(project.FindAsset("O_HERO")->Get("scene"), nullptr) << "an object is no scene";
    project.SetSceneRole("R_HOME", "s_yard");
    EXPECT_EQ(roleOf(yard), "") << "scene names are exact";
}

class ProjectPalette : public ProjectFixture {};

TEST_F(ProjectPalette, TakesTheIntegerOfEachNamedColour) {
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    // The palette runs parallel to colorNames, so an index found in the names is the index of the
    // colour.
    const SArray<int>& palette = project.GetPalette();
    const SStringArray& names = project.GetVocabulary().colorNames;
    ASSERT_EQ(palette.GetCount(), 16);
    EXPECT_EQ(palette[names.Find("Blue")], 16744448);
    EXPECT_EQ(palette[names.Find("Red")], 3937500);
    EXPECT_EQ(palette[names.Find("White")], 16777215);
    EXPECT_EQ(palette[names.Find("Gold")], 0) << "a text is no colour";
    EXPECT_EQ(palette[names.Find("Cyan")], 0) << "absent";
}

TEST_F(ProjectPalette, AColourSetGoesIntoTheDocumentAndTheCurrentColours) {
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    const SStringArray& names = project.GetVocabulary().colorNames;
    const int gold = names.Find("Gold");
    ASSERT_TRUE(project.SetPaletteColor(gold, 0x0000FF));
    EXPECT_EQ(project.GetPalette()[gold], 0x0000FF);
    EXPECT_EQ(project.GetProjectJson()->GetObj("palette")->GetInt("Gold"), 0x0000FF);
    EXPECT_EQ(project.GetPalette()[names.Find("Blue")], 16744448);
    // These are the nearest indexes on either side of the valid range, which runs from 0 to the
    // count less one.
    for (int outside : {-1, names.GetCount()})
        EXPECT_FALSE(project.SetPaletteColor(outside, 1)) << outside;
}

TEST_F(ProjectPalette, APaletteOfAnotherTypeIsReplacedAndNothingWithoutAProject) {
    // Must come before the fixture opens, since it checks the refusal without a project.
    EXPECT_FALSE(project.SetPaletteColor(0, 1));
    ASSERT_TRUE(OpenFixture("Demo.varnok"));
    project.GetProjectJson()->SetString("palette", "none");
    ASSERT_TRUE(project.SetPaletteColor(0, 255));
    const SJsonObj* palette = project.GetProjectJson()->GetObj("palette");
    // Only the colour that was set is written, so the other names stay absent and go on reading as
    // 0.
    ASSERT_EQ(palette->GetCount(), 1);
    EXPECT_EQ(palette->GetInt(project.GetVocabulary().colorNames.GetAt(0).GetText()), 255);
}

} // namespace

// Names of the unnamed namespace stay visible in the rest of the same source file, so the fixture
// class can still be used here.
TEST_F(GameSettings, PlayBuildsAreFoundWhateverTheLetterCase) {
    struct CASE {
        const char* builds;
        bool windows;
        bool web;
    };
    // The second row fails on the platform and on the Public distribution. The third fails on a
    // longer name, so a matching beginning is not enough, and on a missing distribution.
    const CASE cases[] = {
        {R"([{"platform":"windows","name":"PLAY_WINDOWS"},)"
         R"({"platform":"Web","name":"Play_Web","distribution":"local"}])",
         true, true},
        {R"([{"platform":"WEB","name":"play_windows"},)"
         R"({"platform":"WEB","name":"play_web","distribution":"Public"}])",
         false, false},
        {R"([{"platform":"WINDOWS","name":"play_windows2"},)"
         R"({"platform":"WEB","name":"play_web"}])",
         false, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.builds);
        const std::string document =
            std::string(R"({"general":{"version":"15"},"project":{"game":{"builds":)") + c.builds +
            "}}}";
        ASSERT_TRUE(project.GetProjectDocument().Parse(document.c_str(), nullptr));
        SJsonArray* builds = project.GetBuilds();
        ASSERT_EQ(builds->GetCount(), 2);
        EXPECT_EQ(project.GetPlayWindowsBuild(), c.windows ? builds->GetItemAt(0) : nullptr);
        EXPECT_EQ(project.GetPlayWebBuild(), c.web ? builds->GetItemAt(1) : nullptr);
    }
}
