/*
 * Checks the game settings in both directions: GetGameRowValue turns a stored JSON member into the
 * text shown for a row, and ApplyGameSetting turns edited text into the stored form. The rows come
 * from the table kGameKeys, apart from the language switches, which ListGameLanguageRows supplies.
 * The fixture opens a project around a given game object, after which the tests compare the shown
 * text or the JSON itself. The tests without the fixture cover the table, a project that was never
 * opened and the choice of settings that refresh the preview.
 */
#include "project/GameSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ProjectFixture.h"
#include "core/formats/SJsonObj.h"

namespace {

// A project whose game object is the JSON text given.
class GameSettingRows : public ProjectFixture {
protected:
    // The text is pasted into the project as it is, so it must be a valid JSON object. A failed
    // ASSERT only leaves this function, not the test that called it.
    void Open(const std::string& game) {
        ASSERT_TRUE(project.OpenProject(
            WriteProject(R"({"general":{"version":"15"},"project":{"game":)" + game + "}}").c_str(),
            false));
    }
    // Dereferences the pointer unchecked, so Open has to succeed first.
    SJsonObj& Game() { return *project.GetGameJson(); }
    std::string Shown(const char* key) {
        const GAMEKEY* row = FindGameKey(key);
        EXPECT_NE(row, nullptr) << key;
        // An unknown key has already been recorded as a failure; the empty text lets the remaining
        // rows of the table still run.
        return row ? GetGameRowValue(project.GetGameJson(), *row).GetText() : "";
    }
    // A null object means a member of the game object itself. A named object must already exist,
    // because the pointer is used unchecked; in the edit test ApplyGameSetting has to create
    // "savegame" and "languages" in a game that starts out empty.
    std::string Member(const char* object, const char* member) {
        SJsonObj* holder = object ? Game().GetObj(object) : &Game();
        return holder->GetString(member).GetText();
    }
};

} // namespace

TEST(GameKeys, EveryKeyOnceInTheColumnsOrderOfGroups) {
    std::set<std::string> keys;
    std::string groups;
    const char* group = nullptr;
    for (const GAMEKEY& key : kGameKeys) {
        EXPECT_TRUE(keys.insert(key.key).second) << key.key;
        // Compares addresses: the lookup must return the row of the table itself, not an equal
        // one.
        EXPECT_EQ(FindGameKey(key.key), &key);
        // A heading is added whenever the group differs from the row before, so a group split over
        // two places would appear twice and fail the comparison below. The text is compared
        // because equal literals may have different addresses.
        if (!group || std::string(group) != key.group) {
            group = key.group;
            groups += std::string("[") + group + "] ";
        }
    }
    EXPECT_EQ(groups, "[Game] [Graphics] [Filter] [Light] [Bokeh] [Menu] [Text] [Audio] "
                      "[Savegame] [Languages] [Post-build \x97 Release build] ");
    EXPECT_EQ(FindGameKey("Name"), nullptr) << "keys compare exactly";
    // Language switches are not in the table, although "lang_os" and "lang_native" share their
    // prefix and are ordinary rows.
    EXPECT_EQ(FindGameKey("lang_en"), nullptr);
}

TEST_F(GameSettingRows, AnEmptyGameShowsTheStoredFormsAndInvertedSwitchesOn) {
    Open("{}");
    // Inverted rows show 1 when nothing is stored, because the stored member means the opposite:
    // "options" is kept as noOptions. The inversion does not follow from the row's key, as
    // "noPng256" and "savegame_disabled" are inverted under their own names. An ordinary switch
    // such as "mergeAudioText" shows 0.
    struct CASE {
        const char* key;
        const char* shown;
    } cases[] = {
        {"name", ""},
        {"portrait", "0"},
        {"noPng256", "1"},
        {"noResizePack", "1"},
        {"options", "1"},
        {"noLowQuality", "1"},
        {"mergeAudioText", "0"},
        {"fontSizeOption", "1"},
        {"subtitleOption", "1"},
        {"width", "0"},
        {"lightAmbient", "0"},
        {"bokehShapeWidth", "0"},
        {"ratioLess", ""},
        {"font", ""},
        {"fontColorBack", "00000000"},
        {"savegame_disabled", "1"},
        {"savegame_version", "0"},
        {"lang_os", "0"},
        {"lang_native", ""},
        {"zip", "0"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Shown(c.key), c.shown);
    }
    EXPECT_EQ(Game().GetCount(), 0) << "showing writes nothing";
}

TEST_F(GameSettingRows, MembersOfAnyTypeReadAsEmptyOffOrZero) {
    Open(R"({"noPng256":"true","portrait":1,"width":"12ab","height":1820,)"
         R"("bokehShapeWidth":"5","bokehShapeHeight":7,"fontColorBack":"2147483903",)"
         R"("savegame":{"disabled":"TRUE","server":"http://s","serverGame":"g1"},)"
         R"("title":["x"],"lightBlur":"-3"})");
    // Most rows read only strings: portrait 1 and height 1820 are numbers and show as 0, while the
    // string "12ab" gives its leading 12. The bokeh sizes are the other way round, so "5" shows 0
    // and 7 shows 7. The color 2147483903 is 0x800000FF, shown from its lowest byte up as FF 00 00
    // 80.
    struct CASE {
        const char* key;
        const char* shown;
    } cases[] = {
        {"noPng256", "0"},
        {"portrait", "0"},
        {"width", "12"},
        {"height", "0"},
        {"bokehShapeWidth", "0"},
        {"bokehShapeHeight", "7"},
        {"fontColorBack", "FF000080"},
        {"savegame_disabled", "0"},
        {"title", ""},
        {"lightBlur", "-3"},
        {"savegame_server", "http://s"},
        {"savegame_serverGame", "g1"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Shown(c.key), c.shown);
    }
    // Only the server is emptied. The member serverGame is not touched, but its row goes blank
    // along with the server.
    Game().GetObj("savegame")->SetString("server", "");
    EXPECT_EQ(Shown("savegame_serverGame"), "") << "no server game without a server";
}

TEST_F(GameSettingRows, EditsAreStoredInEachRowsForm) {
    Open("{}");
    // A null object stands for the game object itself. Free text such as "12ab" for the width is
    // stored as typed, whereas counted values keep just their leading number: "7s" becomes "7" and
    // "none" becomes "0". Inverted rows store the opposite, so options "True" gives noOptions "0".
    // A color needs eight digits; the six of "FF0000" store 0.
    struct CASE {
        const char* key;
        const char* text;
        const char* object;
        const char* member;
        const char* stored;
    } cases[] = {
        {"title", "My  game ", nullptr, "title", "My  game "},
        {"width", "12ab", nullptr, "width", "12ab"},
        {"splashDuration1", "7s", nullptr, "splashDuration1", "7"},
        {"splashDuration2", "none", nullptr, "splashDuration2", "0"},
        {"options", "True", nullptr, "noOptions", "0"},
        {"options", "0", nullptr, "noOptions", "1"},
        {"mergeAudioText", "true", nullptr, "mergeAudioText", "1"},
        {"fontSizeOption", "False", nullptr, "noFontSizeOption", "1"},
        {"subtitleOption", "1", nullptr, "noSubtitleOption", "0"},
        {"noPng256", "1", nullptr, "noPng256", "0"},
        {"fontColorBack", "FF000080", nullptr, "fontColorBack", "2147483903"},
        {"fontColorBack", "FF0000", nullptr, "fontColorBack", "0"},
        {"effect", "", nullptr, "effect", ""},
        {"savegame_disabled", "1", "savegame", "disabled", "0"},
        {"savegame_server", "http://s", "savegame", "server", "http://s"},
        {"savegame_version", "3x", "savegame", "version", "3"},
        {"lang_native", "French", "languages", "native", "French"},
        {"lang_os", "1", "languages", "os", "1"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        EXPECT_TRUE(ApplyGameSetting(project, c.key, c.text));
        EXPECT_EQ(Member(c.object, c.member), c.stored);
    }
    // All rows edit one project in turn, so the color still holds the 0 left by the six-digit
    // edit.
    EXPECT_EQ(Shown("fontColorBack"), "00000000");
    ApplyGameSetting(project, "fontColorBack", "FF000080");
    EXPECT_EQ(Shown("fontColorBack"), "FF000080") << "shown again as edited";
    EXPECT_EQ(Shown("savegame_server"), "http://s") << "as stored, no \"/\" added";
}

TEST_F(GameSettingRows, BokehSizesBecomeJsonIntegers) {
    Open(R"({"bokehShapeWidth":"5"})");
    EXPECT_EQ(Shown("bokehShapeWidth"), "0");
    ASSERT_TRUE(ApplyGameSetting(project, "bokehShapeWidth", "5"));
    // The member was a string before the edit, which the row showed as 0. Storing "5" as a string
    // again would leave it at 0, hence the check of the JSON type.
    const SJsonValue* value = SJsonItem::AsValue(Game().Get("bokehShapeWidth"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetType(), SJsonValue::TypeInt);
    EXPECT_EQ(Shown("bokehShapeWidth"), "5");
}

TEST_F(GameSettingRows, LanguageRowsSwitchTheProjectLanguages) {
    Open(R"({"languages":{"english":"1"}})");
    const std::vector<GAMELANGUAGEROW> rows = ListGameLanguageRows(project);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_STREQ(rows[0].key.GetText(), "lang_en");
    EXPECT_STREQ(rows[0].label.GetText(), "English / EN");
    // The switch reflects the stored member: english is "1" in the JSON above, while Simplified
    // Chinese has no member and is off.
    EXPECT_TRUE(rows[0].on);
    EXPECT_STREQ(rows[8].label.GetText(), "Simplified Chinese / CN");
    EXPECT_FALSE(rows[8].on);

    EXPECT_TRUE(ApplyGameSetting(project, "lang_cn", "1"));
    EXPECT_EQ(Member("languages", "simplifiedchinese"), "1");
    // An edit has to reach both the JSON and the project's own language list. The list grows from
    // one language to two here and shrinks to one when English is switched off.
    EXPECT_EQ(project.GetProjectLanguages().GetCount(), 2);
    EXPECT_TRUE(ApplyGameSetting(project, "lang_EN", "0")) << "the identifier ignores case";
    EXPECT_EQ(Member("languages", "english"), "0");
    EXPECT_EQ(project.GetProjectLanguages().GetCount(), 1);

    const std::string before = Game().ToString(0).GetText();
    // Only the identifier after the prefix ignores case: "lang_EN" was accepted above, "Lang_en"
    // is not.
    for (const char* key : {"lang_xx", "lang_", "Lang_en", "unknown", ""}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(ApplyGameSetting(project, key, "1"));
    }
    EXPECT_EQ(Game().ToString(0).GetText(), before) << "unknown keys change nothing";
}

TEST(GameSettingsClosed, NothingIsStoredWithoutAProject) {
    // No project is opened, so there is no game object to write to. One key from the table and one
    // language key are tried, because they are stored in different ways.
    RecordingProject project;
    EXPECT_FALSE(ApplyGameSetting(project, "title", "x"));
    EXPECT_FALSE(ApplyGameSetting(project, "lang_en", "1"));
}

TEST(GameSettingsPreview, OnlyTheEffectAndTheAdjustmentRenderAgain) {
    for (const GAMEKEY& key : kGameKeys)
        EXPECT_EQ(IsPreviewGameSetting(key.key),
                  std::string(key.key) == "effect" || std::string(key.key) == "adjustment")
            << key.key;
}
