/*
 * Checks the editing side of effect items: the JSON a new item starts with, the members made when
 * an asset is read, the lookup of output targets by key, and the rule that keeps the flags of
 * ordered groups consistent. Most tests run a table of cases and compare the compact text of the
 * document, so the order of members and the way numbers are written count as well. No graphics
 * device is needed, as nothing is built or drawn.
 */
#include "effects/EffectDocument.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonItem.h"
#include "core/formats/SJsonObj.h"

namespace {

// An indent of 0 gives the text without spaces or line breaks, the form in which the expected
// strings are written.
std::string Compact(const SJsonItem& item) {
    return item.ToString(0).GetText();
}

// The ordered flags of the rows given as keys.
std::array<bool, kOrderedTargets> Flags(std::initializer_list<const char*> keys) {
    // The array starts at the first ordered target, so the index is the table row less that
    // offset. Keys must name a scene, cinematic or menu row: a layer key or an unknown one would
    // fall outside the array.
    std::array<bool, kOrderedTargets> flags{};
    for (const char* key : keys)
        flags[size_t(FindEffectTarget(key) - kFirstOrderedTarget)] = true;
    return flags;
}

} // namespace

TEST(EffectDocument, NewItemsCarryTheirKindsDefaults) {
    struct CASE {
        int kind;
        const char* name;
        const char* json;
    };
    // The colours are plain RGB numbers: 8421504 is 0x808080, a middle gray, and 16777215 is
    // 0xFFFFFF, white. PARALLAX alone starts with an output target, layer back, and CURVE alone
    // with points in its curve; the other kinds shown carry both members empty.
    const CASE cases[] = {
        {kEffectKindRain, "RAIN",
         R"({"name":"RAIN","enabled":true,"output":{"layer":{}},"curve":{},"fusion":"Default",)"
         R"("count":5,"distance":10,"vertical":false,"color":8421504})"},
        {kEffectKindParallax, "PARALLAX",
         R"({"name":"PARALLAX","enabled":true,"output":{"layer":{"back":true}},"curve":{},)"
         R"("angle":0,"scale":0,"focus":0})"},
        {kEffectKindColorization, "COLORIZATION",
         R"({"name":"COLORIZATION","enabled":true,"output":{"layer":{}},"curve":{},)"
         R"("highlight":16777215,"shadow":16777215,"smooth":10})"},
        {kEffectKindLUT, "LUT",
         R"({"name":"LUT","enabled":true,"output":{"layer":{}},"curve":{},"style":"Basic"})"},
        {kEffectKindGrayscale, "GRAYSCALE",
         R"({"name":"GRAYSCALE","enabled":true,"output":{"layer":{}},"curve":{}})"},
        {kEffectKindCurve, "CURVE",
         R"({"name":"CURVE","enabled":true,"output":{"layer":{}},"curve":{)"
         R"("lum":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}],)"
         R"("sat":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}],)"
         R"("hue":[{"x":0.0,"y":0.5},{"x":1.0,"y":0.5}]}})"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SJsonArray items;
        ASSERT_NE(AddEffectItem(&items, c.kind, c.name), nullptr);
        ASSERT_EQ(items.GetCount(), 1);
        EXPECT_EQ(Compact(*items.GetObjAt(0)), c.json);
    }
    SJsonArray items;
    // A kind outside 0 to kEffectKindCount - 1 gives null whatever the name says, and the array
    // must not gain a half-made item.
    EXPECT_EQ(AddEffectItem(&items, kEffectKindCount, "SPARKLE"), nullptr);
    EXPECT_EQ(AddEffectItem(&items, -1, "BCS"), nullptr);
    EXPECT_EQ(items.GetCount(), 0);
}

TEST(EffectDocument, FloatParametersStayFloats) {
    SJsonArray items;
    // This pointer is read after further items are added, so growing the array must not move the
    // objects it holds.
    SJsonObj* bcs = AddEffectItem(&items, kEffectKindBCS, "BCS");
    SJsonObj* blur = AddEffectItem(&items, kEffectKindBlur, "BLUR");
    // A float written as an integer reads as 0, so defaults must be floats.
    EXPECT_FLOAT_EQ(bcs->GetFloat("contrast"), 1.0f);
    EXPECT_FLOAT_EQ(bcs->GetFloat("saturation"), 1.0f);
    EXPECT_FLOAT_EQ(blur->GetFloat("maxZoom"), 1.0f);
    SJsonObj* beacon = AddEffectItem(&items, kEffectKindBeacon, "BEACON");
    EXPECT_FLOAT_EQ(beacon->GetFloat("width"), 0.1f);
    EXPECT_FLOAT_EQ(beacon->GetFloat("boost"), 1.0f);
}

TEST(EffectDocument, ReadingMakesTheMissingMembers) {
    struct CASE {
        const char* asset;
        const char* after;
    };
    // An effect or items member of the wrong type is replaced by an empty one. A sound list stays
    // as it is, and so does a member the reader does not know, such as x.
    const CASE cases[] = {
        {R"({"uid":"E_a"})", R"({"uid":"E_a","effect":{"items":[]}})"},
        {R"({"uid":"E_a","effect":{"items":5}})", R"({"uid":"E_a","effect":{"items":[]}})"},
        {R"({"uid":"E_a","effect":[1]})", R"({"uid":"E_a","effect":{"items":[]}})"},
        {R"({"uid":"E_a","effect":{"items":[{"name":"BCS"}],"x":1}})",
         R"({"uid":"E_a","effect":{"items":[{"name":"BCS"}],"x":1}})"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.asset);
        SJsonObj asset;
        ASSERT_TRUE(asset.Parse(c.asset, nullptr));
        EXPECT_NE(GetEffectItems(&asset), nullptr);
        EXPECT_EQ(Compact(asset), c.after);
    }
    // Without an asset there is nothing to add members to, so null comes back.
    EXPECT_EQ(GetEffectItems(nullptr), nullptr);
}

TEST(EffectDocument, TargetsAreKeyedByGroupAndMember) {
    // The row number doubles as the target's bit number in the masks, so moving a row would change
    // which target a mask means.
    for (int k = 0; k < kEffectTargets; k++) {
        const EFFECT_TARGET& target = kEffectTargetTable[size_t(k)];
        SCOPED_TRACE(target.key);
        EXPECT_EQ(std::string(target.key), std::string(target.group) + "_" + target.member);
        EXPECT_EQ(FindEffectTarget(target.key), k);
    }
    EXPECT_EQ(FindEffectTarget("scene_object"), 15);
    // Keys are matched by case, unlike the names of effects. Both an unknown key and null give -1.
    EXPECT_EQ(FindEffectTarget("SCENE_OBJECT"), -1);
    EXPECT_EQ(FindEffectTarget(nullptr), -1);
}

// In tail form a row that is on has every later row of its group on too. The flags already hold
// the toggled row's new state: a row just set switches on those after it, and a row just cleared
// switches off those before it. Clearing scene_md with mb and mc on therefore clears mb and mc and
// leaves scene_object and the rest.
TEST(EffectDocument, OrderedGroupsStayTails) {
    struct CASE {
        const char* what;
        std::array<bool, kOrderedTargets> flags;
        const char* toggled;
        std::array<bool, kOrderedTargets> after;
        bool changed;
    };
    // A layer toggle lies outside the ordered rows, so it has no direction of its own; the groups
    // are then completed from their first row that is on. An unknown key arrives as -1 and leaves
    // even a group that is not in tail form alone.
    const CASE cases[] = {
        {"a scene row set sets the rest of its group", Flags({"scene_mb"}), "scene_mb",
         Flags({"scene_mb", "scene_mc", "scene_md", "scene_object", "scene_back", "scene_fa",
                "scene_fb", "scene_fc", "scene_fd"}),
         true},
        {"a scene row cleared clears the rows before it",
         Flags({"scene_mb", "scene_mc", "scene_object", "scene_back", "scene_fa", "scene_fb",
                "scene_fc", "scene_fd"}),
         "scene_md",
         Flags({"scene_object", "scene_back", "scene_fa", "scene_fb", "scene_fc", "scene_fd"}),
         true},
        {"menu hud set sets menu back", Flags({"menu_hud"}), "menu_hud",
         Flags({"menu_hud", "menu_back"}), true},
        {"menu back cleared clears text and hud", Flags({"menu_text", "menu_hud"}), "menu_back",
         Flags({}), true},
        {"a layer row puts the scene group in tail form", Flags({"scene_hud"}), "layer_fa",
         Flags({"scene_hud", "scene_ma", "scene_mb", "scene_mc", "scene_md", "scene_object",
                "scene_back", "scene_fa", "scene_fb", "scene_fc", "scene_fd"}),
         true},
        {"the groups never reach each other", Flags({"scene_fd", "cinematic_text"}),
         "cinematic_text", Flags({"scene_fd", "cinematic_text", "cinematic_image"}), true},
        {"a tail already in place changes nothing", Flags({"cinematic_image"}), "cinematic_image",
         Flags({"cinematic_image"}), false},
        {"a cleared first row changes nothing", Flags({"scene_fd"}), "scene_text",
         Flags({"scene_fd"}), false},
        {"a target outside the table changes nothing", Flags({"scene_hud"}), "scene_none",
         Flags({"scene_hud"}), false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // The call edits the flags in place, so it works on a copy of the constant case. Its
        // result tells whether a flag changed.
        std::array<bool, kOrderedTargets> flags = c.flags;
        EXPECT_EQ(ApplyOutputOrder(flags, FindEffectTarget(c.toggled)), c.changed);
        EXPECT_EQ(flags, c.after);
    }
}

TEST(EffectDocument, ResetCurveReplacesTheChannelAlone) {
    SJsonObj item;
    ASSERT_TRUE(item.Parse(R"({"curve":{"hue":[{"x":0.2,"y":0.9}],"lum":7}})", nullptr));
    // Entry 2 of the defaults is hue and entry 0 is lum. An existing list of points and a value of
    // the wrong type are both replaced where they stand, which keeps hue ahead of lum, and the
    // absent sat is not added.
    ResetEffectCurve(&item, kCurveDefaults[2]);
    ResetEffectCurve(&item, kCurveDefaults[0]);
    EXPECT_EQ(Compact(item), R"({"curve":{"hue":[{"x":0.0,"y":0.5},{"x":1.0,"y":0.5}],)"
                             R"("lum":[{"x":0.0,"y":0.0},{"x":1.0,"y":1.0}]}})");
}
