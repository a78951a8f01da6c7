#include "project/AssetNames.h"

#include <gtest/gtest.h>

#include "core/formats/SJsonObj.h"

namespace {

TEST(AssetNames, KindOfName) {
    struct CASE {
        const char* name;
        int kind;
    } cases[] = {
        {"", -1},       {nullptr, -1},  {"s_home", 1},       {"S HOME", -1}, {"E", 6},
        {"S-HOME", -1}, {"X_HOME", -1}, {"s1", 1},           {"Scene", 1},   {"R_A", 0},
        {"D_A", 2},     {"o_a", 3},     {"P_A", 4},          {"c", 5},       {"S_..", -1},
        {"S_A\\B", -1}, {"S_A/B", -1},  {"S_\xC9T\xC9", -1}, {"S_A ", -1},   {"_S", -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        EXPECT_EQ(GetAssetKindOfName(c.name), c.kind);
        EXPECT_EQ(IsAssetName(c.name), c.kind != -1);
    }
}

TEST(AssetNames, KindOfLetter) {
    const char letters[] = "RSDOPCErsdopce";
    for (int i = 0; letters[i]; i++) {
        SCOPED_TRACE(letters[i]);
        EXPECT_EQ(GetAssetKindOfLetter(letters[i]), i % kAssetKindCount);
    }
    for (char other : {'x', 'X', '_', '1', '\0', char(0xC9)})
        EXPECT_EQ(GetAssetKindOfLetter(other), -1) << int(other);
}

TEST(AssetNames, KindNames) {
    struct CASE {
        int kind;
        bool upper;
        bool plural;
        const char* name;
    } cases[] = {
        {5, true, false, "CINEMATIC"}, {2, false, true, "Dialogs"}, {0, false, false, "Role"},
        {0, true, true, "ROLES"},      {6, true, false, "EFFECT"},  {7, true, false, ""},
        {-1, false, true, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(GetAssetKindName(c.kind, c.upper, c.plural).GetText(), c.name);
    }
}

TEST(AssetNames, ParseSplitsLetterNumberSuffixAndTitle) {
    struct CASE {
        const char* name;
        bool parsed;
        const char* letter;
        const char* number;
        const char* suffix;
        const char* title;
    } cases[] = {
        {"O12b_walk", true, "O", "12", "b", "WALK"},
        {"S3_kitchen_2", true, "S", "3", "", "KITCHEN_2"},
        {"Oxy_door", true, "O", "", "xy", "DOOR"},
        {"o_door", true, "O", "", "", "DOOR"},
        {"S_", true, "S", "", "", ""},
        {"S9_a", true, "S", "9", "", "A"},
        {"O12bc_walk", false, "", "", "", ""},
        {"SHOME", false, "", "", "", ""},
        {"X_HOME", false, "", "", "", ""},
        {"S HOME_A", false, "", "", "", ""},
        {"", false, "", "", "", ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SString letter, number("old"), suffix("old"), title;
        ASSERT_EQ(ParseAssetName(c.name, letter, number, suffix, title), c.parsed);
        if (!c.parsed) continue;
        EXPECT_STREQ(letter.GetText(), c.letter);
        EXPECT_STREQ(number.GetText(), c.number);
        EXPECT_STREQ(suffix.GetText(), c.suffix);
        EXPECT_STREQ(title.GetText(), c.title);
    }
}

TEST(AssetNames, UidAndKindOfAnAssetObject) {
    SJsonObj scene;
    scene.SetString("uid", "S_HOME");
    EXPECT_STREQ(GetAssetUid(&scene).GetText(), "S_HOME");
    EXPECT_EQ(GetAssetKind(&scene), kAssetScene);

    SJsonObj number;
    number.SetInt("uid", 5);
    EXPECT_TRUE(GetAssetUid(&number).IsEmpty());
    EXPECT_EQ(GetAssetKind(&number), -1);

    SJsonObj container;
    container.GetObj("uid");
    EXPECT_EQ(GetAssetKind(&container), -1);

    EXPECT_TRUE(GetAssetUid(nullptr).IsEmpty());
    EXPECT_EQ(GetAssetKind(nullptr), -1);
}

} // namespace
