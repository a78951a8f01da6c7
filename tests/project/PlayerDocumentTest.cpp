/*
 * Checks how a player's settings and tags are read from its JSON object and written into it.
 * Tables of cases drive the tests, and the expected result is mostly the object's compact JSON
 * text, so a member that is added, dropped or given another type by mistake shows up as a
 * difference. The read test compares that text before and after, while the write test starts each
 * case from an empty object, so the expected text is exactly what one call stored. Null objects
 * are tried as well.
 */
#include "project/PlayerDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"

namespace {

std::string Compact(const SJsonObj& object) {
    SString text;
    object.WriteCompact(text, 0);
    return text.GetText();
}

} // namespace

// Members that are missing or of another type read as their absent values, and
// reading changes nothing.
TEST(PlayerDocument, SettingsReadTheAbsentValuesForOddMembers) {
    struct CASE {
        const char* json;
        // scroll and zoom are the inverse of the stored noScroll and noZoom, so an empty object
        // reads as both on. A noScroll of 1 or a noZoom of null is no boolean and leaves them on
        // too.
        bool interaction, scroll;
        // Reading does not clamp: 100 and -4 come back as stored. A 2.5 is not cut down to 2 but
        // reads as 0, like a text.
        int scrollSmooth;
        bool zoom;
        int zoomSmooth;
        bool showPath;
        // The JSON holds the colour as a signed number: a stored -1 comes back as 0xFFFFFFFF, the
        // same 32 bits.
        uint32_t pathColor;
    } cases[] = {
        {R"({})", false, true, 0, true, 0, false, 0},
        {R"({"interaction":true,"noScroll":true,"scrollSmooth":100,"noZoom":true,)"
         R"("zoomSmooth":-4,"showPath":true,"pathColor":-1})",
         true, false, 100, false, -4, true, 0xFFFFFFFF},
        {R"({"interaction":"true","noScroll":1,"scrollSmooth":"50","noZoom":null,)"
         R"("zoomSmooth":2.5,"showPath":"true","pathColor":"ff0000ff"})",
         false, true, 0, true, 0, false, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.json);
        SJsonObj player;
        ASSERT_TRUE(player.Parse(c.json, nullptr));
        const std::string before = Compact(player);
        const PLAYER_SETTINGS s = ReadPlayerSettings(&player);
        EXPECT_EQ(s.interaction, c.interaction);
        EXPECT_EQ(s.scroll, c.scroll);
        EXPECT_EQ(s.scrollSmooth, c.scrollSmooth);
        EXPECT_EQ(s.zoom, c.zoom);
        EXPECT_EQ(s.zoomSmooth, c.zoomSmooth);
        EXPECT_EQ(s.showPath, c.showPath);
        EXPECT_EQ(s.pathColor, c.pathColor);
        EXPECT_EQ(Compact(player), before);
    }
    // A null player reads like an empty object.
    const PLAYER_SETTINGS none = ReadPlayerSettings(nullptr);
    EXPECT_TRUE(none.scroll && none.zoom && !none.interaction && !none.showPath);
}

TEST(PlayerDocument, TheBuildKeepsSmoothingWithinZeroTo99) {
    // A value out of range moves to the nearer end: 100 builds as 99 and -1 as 0. The two ends of
    // the int range must not overflow on the way.
    for (auto [stored, built] :
         {std::pair{100, 99}, {99, 99}, {-1, 0}, {0, 0}, {50, 50}, {INT32_MIN, 0}, {INT32_MAX, 99}})
        EXPECT_EQ(GetBuiltSmooth(stored), built) << stored;
}

// Each key stores its member: flags from "1" or "True", numbers saturated, the
// colour from eight hexadecimal digits; other keys change nothing.
TEST(PlayerDocument, ApplyingAKeyStoresItsMember) {
    struct CASE {
        // Keys match in any case, and scroll and zoom are stored inverted under another name:
        // scroll "False" gives noScroll true. The stored name noScroll is itself no key.
        const char* key;
        const char* text;
        // Tells whether the key names a setting, not whether the text was good: "not a number" is
        // accepted for zoomSmooth and stores 0.
        bool known;
        // The first pair of colour digits is the lowest byte: ff000080 becomes 0x800000FF, which
        // as a signed number is -2147483393. Six digits are no colour and store 0.
        const char* json;
    } cases[] = {
        {"interaction", "True", true, R"({"interaction":true})"},
        {"INTERACTION", "yes", true, R"({"interaction":false})"},
        {"scroll", "False", true, R"({"noScroll":true})"},
        {"scroll", "1", true, R"({"noScroll":false})"},
        {"zoom", "true", true, R"({"noZoom":false})"},
        {"scrollSmooth", "42abc", true, R"({"scrollSmooth":42})"},
        {"zoomSmooth", "not a number", true, R"({"zoomSmooth":0})"},
        {"zoomSmooth", "99999999999999999999", true, R"({"zoomSmooth":2147483647})"},
        {"showPath", "True", true, R"({"showPath":true})"},
        {"pathColor", "ff000080", true, R"({"pathColor":-2147483393})"},
        {"pathColor", "ffffffff", true, R"({"pathColor":-1})"},
        {"pathColor", "ff0000", true, R"({"pathColor":0})"},
        {"noScroll", "True", false, R"({})"},
        {"tags:0", "x", false, R"({})"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        SJsonObj player;
        EXPECT_EQ(ApplyPlayerSetting(&player, c.key, c.text), c.known);
        EXPECT_EQ(Compact(player), c.json);
    }
    EXPECT_FALSE(ApplyPlayerSetting(nullptr, "scroll", "True"));
}

// The player object and its tags are made or replaced by the right type; a tag
// of another type reads as empty.
TEST(PlayerDocument, PlayerAndTagsAreMadeWhenMissingOrOfAnotherType) {
    struct CASE {
        const char* json;
        // Only a member of the wrong type is replaced; uid, noZoom and a proper tags array keep
        // their content.
        const char* after;
    } cases[] = {
        {R"({"uid":"P_HERO"})", R"({"uid":"P_HERO","player":{"tags":[]}})"},
        {R"({"uid":"P_HERO","player":"odd"})", R"({"uid":"P_HERO","player":{"tags":[]}})"},
        {R"({"uid":"P_HERO","player":{"tags":{"a":1}}})",
         R"({"uid":"P_HERO","player":{"tags":[]}})"},
        {R"({"uid":"P_HERO","player":{"noZoom":true,"tags":["a"]}})",
         R"({"uid":"P_HERO","player":{"noZoom":true,"tags":["a"]}})"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.json);
        SJsonObj asset;
        ASSERT_TRUE(asset.Parse(c.json, nullptr));
        // The calls are made for their effect on the asset: the inner one makes the player, the
        // outer one its tags, and the text is compared after both.
        EXPECT_NE(GetPlayerTags(GetPlayerObject(&asset)), nullptr);
        EXPECT_EQ(Compact(asset), c.after);
    }
    SJsonObj asset;
    ASSERT_TRUE(asset.Parse(R"({"player":{"tags":["a", 5, null]}})", nullptr));
    const SJsonArray* tags = GetPlayerTags(GetPlayerObject(&asset));
    EXPECT_STREQ(ReadPlayerTag(tags, 0).GetText(), "a");
    // Index 1 holds a number, 2 a null, 3 is one past the end and -1 lies before the start.
    for (int n : {1, 2, 3, -1})
        EXPECT_STREQ(ReadPlayerTag(tags, n).GetText(), "") << n;
    EXPECT_EQ(GetPlayerObject(nullptr), nullptr);
    EXPECT_EQ(GetPlayerTags(nullptr), nullptr);
}
