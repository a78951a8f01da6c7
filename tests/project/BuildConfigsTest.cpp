#include "project/BuildConfigs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"

namespace {

SStringArray BuildNames(const std::vector<const char*>& texts) {
    SStringArray names;
    for (const char* text : texts)
        names.Add(text);
    return names;
}

// The keys a grid of the platform shows, in order, with a title before each group.
std::string GridOf(const char* platform) {
    std::string grid;
    const char* group = nullptr;
    for (const BUILDKEY& key : kBuildKeys) {
        if (!(key.platforms & GetBuildPlatformBit(platform))) continue;
        if (!group || std::string(group) != key.group) {
            group = key.group;
            grid += std::string("[") + group + "] ";
        }
        grid += std::string(key.key) + " ";
    }
    return grid;
}

} // namespace

TEST(BuildConfigs, UniqueNamesIgnoreCaseAndMayKeepTheirOwn) {
    struct CASE {
        const char* base;
        std::vector<const char*> names;
        bool allowSelf;
        int self;
        const char* made;
    } cases[] = {
        {"windows", {}, false, -1, "windows"},
        {"windows", {"windows"}, false, -1, "windows2"},
        {"windows", {"windows", "windows2"}, false, -1, "windows3"},
        {"web", {"windows", "windows2", "windows3"}, false, -1, "web"},
        {"play_web_copy", {"play_web", "play_web_copy"}, false, 0, "play_web_copy2"},
        // Taken without regard to case.
        {"WINDOWS", {"play_web", "Windows"}, false, -1, "WINDOWS2"},
        // A name to itself, or to itself in other letter case, is free.
        {"Web", {"a", "web"}, true, 1, "Web"},
        {"web", {"a", "web"}, false, 1, "web2"},
        // Another configuration's name is taken even while one is selected.
        {"a", {"a", "web"}, true, 1, "a2"},
        {"a", {"a", "a2", "A3"}, true, -1, "a4"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.made);
        EXPECT_STREQ(
            MakeUniqueBuildName(c.base, BuildNames(c.names), c.allowSelf, c.self).GetText(),
            c.made);
    }
}

TEST(BuildConfigs, NamesAreAsciiLettersDigitsAndUnderscores) {
    for (const char* good : {"a", "play_web", "Web_2", "_"})
        EXPECT_TRUE(IsBuildName(good)) << good;
    for (const char* bad : {"", "play web", "caf\xE9", "a-b", "../x", "a\\b"})
        EXPECT_FALSE(IsBuildName(bad)) << bad;
}

TEST(BuildConfigs, EachPlatformShowsItsGroupsInOrder) {
    const std::string tail =
        "[Menu] storeUrl rateUrl [UI] defaultFontSize cursorSize userButtonSize "
        "[Media] voice song video [Memory] forceLowQuality forceLowQualityIfLess "
        "[Post-build \x97 Release build] cmd ";
    const std::string head = "[Configuration] platform name ";
    EXPECT_EQ(GridOf("WINDOWS"), head + tail);
    EXPECT_EQ(GridOf("IOS"), head + "[Application] package " + tail);
    EXPECT_EQ(GridOf("ANDROID"), head +
                                     "[Application] package versionCode bundle [Signature] "
                                     "signFile signStore signAlias signPass " +
                                     tail);
    EXPECT_EQ(GridOf("WEB"),
              head + "[Application] distribution url checkDomain domains width height " + tail);
    // Platforms are compared exactly.
    for (const char* other : {"", "web", "LINUX"})
        EXPECT_EQ(GridOf(other), head) << other;
}

TEST(BuildConfigs, EditsAreStoredInTheirForms) {
    struct CASE {
        const char* key;
        const char* text;
        const char* member;
        const char* stored;
    } cases[] = {
        {"song", "0", "noSong", "1"},
        {"song", "1", "noSong", "0"},
        {"voice", "true", "noVoice", "0"},
        {"bundle", "TRUE", "bundle", "1"},
        {"checkDomain", "yes", "checkDomain", "0"},
        {"defaultFontSize", "3 (0.9x)", "defaultFontSize", "3"},
        {"defaultFontSize", "10 (1.6x)", "defaultFontSize", "10"},
        {"defaultFontSize", "7", "defaultFontSize", "7"},
        {"versionCode", "42abc", "versionCode", "42"},
        {"forceLowQualityIfLess", "x", "forceLowQualityIfLess", "0"},
        {"width", "0", "width", "960"},
        {"width", "-5", "width", "960"},
        {"width", "1280", "width", "1280"},
        {"height", "", "height", "540"},
        {"cursorSize", "600px", "cursorSize", "600px"},
        {"signPass", "s3cr et", "signPass", "s3cr et"},
        {"cmd", "echo \"done\" && ls", "cmd", "echo \"done\" && ls"},
        {"userButtonSize", "x1.4", "userButtonSize", "x1.4"},
        {"distribution", "Local", "distribution", "Local"},
        {"name", "web_2", "name", "web_2"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        SJsonObj build;
        EXPECT_TRUE(ApplyBuildSetting(build, c.key, c.text));
        EXPECT_STREQ(build.GetString(c.member).GetText(), c.stored);
        EXPECT_EQ(build.GetCount(), 1);
    }
}

TEST(BuildConfigs, RefusedNamesAndUnknownKeysStoreNothing) {
    SJsonObj build;
    build.SetString("name", "web");
    build.SetString("platform", "WEB");
    for (const char* bad : {"", "my web", "caf\xE9"})
        EXPECT_FALSE(ApplyBuildSetting(build, "name", bad)) << bad;
    EXPECT_TRUE(ApplyBuildSetting(build, "platform", "IOS"));
    EXPECT_TRUE(ApplyBuildSetting(build, "noSong", "1"));
    EXPECT_TRUE(ApplyBuildSetting(build, "Name", "other"));
    EXPECT_STREQ(build.GetString("name").GetText(), "web");
    EXPECT_STREQ(build.GetString("platform").GetText(), "WEB");
    EXPECT_EQ(build.GetCount(), 2);
}

TEST(BuildConfigs, RowsShowStoredValues) {
    struct CASE {
        const char* key;
        const char* member;
        const char* stored; // null: absent
        const char* shown;
    } cases[] = {
        {"song", "noSong", nullptr, "1"},
        {"song", "noSong", "1", "0"},
        {"video", "noVideo", "True", "0"},
        {"bundle", "bundle", "true", "1"},
        {"bundle", "bundle", "2", "0"},
        {"defaultFontSize", "defaultFontSize", "12", ""},
        {"defaultFontSize", "defaultFontSize", "3", "3 (0.9x)"},
        {"defaultFontSize", "defaultFontSize", nullptr, "0 (default: 1x)"},
        {"distribution", "distribution", "Intranet", "Public"},
        {"distribution", "distribution", "Local", "Local"},
        {"distribution", "distribution", "local", "Public"},
        {"cursorSize", "cursorSize", "90", "90"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.stored ? c.stored : "absent"));
        SJsonObj build;
        if (c.stored) build.SetString(c.member, c.stored);
        EXPECT_STREQ(GetBuildRowValue(build, *FindBuildKey(c.key)).GetText(), c.shown);
        EXPECT_STREQ(build.GetString(c.member).GetText(), c.stored ? c.stored : "");
    }
}

TEST(BuildConfigs, MembersOfOtherTypesReadEmpty) {
    SJsonObj build;
    build.SetInt("noSong", 1);
    build.SetInt("defaultFontSize", 3);
    build.SetBool("bundle", true);
    EXPECT_STREQ(GetBuildRowValue(build, *FindBuildKey("song")).GetText(), "1");
    EXPECT_STREQ(GetBuildRowValue(build, *FindBuildKey("defaultFontSize")).GetText(),
                 "0 (default: 1x)");
    EXPECT_STREQ(GetBuildRowValue(build, *FindBuildKey("bundle")).GetText(), "0");
}
