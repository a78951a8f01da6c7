/*
 * Checks the rules for single dialog boxes and for the document around them. The tests on
 * DialogDocument load JSON through the fixture, act on its tree and compare the whole JSON text,
 * so an unexpected extra member fails as well. The DialogBox tests need no tree: they parse one
 * box and call the free functions on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogFixture.h"
#include "core/formats/SJsonObj.h"
#include "dialog/DialogBox.h"

namespace {
using DialogDocument = DialogFixture;

// A failed parse prints the JSON and lets the test go on, as gtest's ASSERT macros cannot be used
// in a function that returns a value.
SJsonObj Parse(const std::string& json) {
    SJsonObj obj;
    EXPECT_TRUE(obj.Parse(json.c_str(), nullptr)) << json;
    return obj;
}
} // namespace

TEST_F(DialogDocument, CounterBelowOneOrNoIntegerGivesTheFirstBoxTheIdOne) {
    struct CASE {
        const char* nextId; // the member's JSON, or null when absent
        int firstId;
    };
    // The string "7" and the number 7.5 are no integers, so they count like a missing counter and
    // the first id is 1. Only 12 is taken over as it stands.
    const CASE cases[] = {
        {nullptr, 1}, {"0", 1}, {"-5", 1}, {"\"7\"", 1}, {"7.5", 1}, {"12", 12},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.nextId ? c.nextId : "absent");
        // The member brings its own comma, so the JSON stays valid when the counter is absent.
        const std::string counter = c.nextId ? std::string(R"("nextID":)") + c.nextId + "," : "";
        LoadAsset(R"({"uid":"D_TALK","dialog":{)" + counter + R"("sentence":{}}})");
        SJsonObj* box = tree.NewBox(nullptr, /*choice=*/false);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(GetBoxId(box), c.firstId);
    }
}

TEST_F(DialogDocument, OpeningAddsTheDialogAndSavingTheCounter) {
    LoadAsset(R"({"uid":"D_NEW","sid":4})");
    // Opening already changes the asset by adding "dialog" with an empty root, but "nextID" is
    // written only by Save.
    EXPECT_EQ(AssetText(), R"({"uid":"D_NEW","sid":4,"dialog":{"sentence":{}}})");
    tree.Save();
    EXPECT_EQ(AssetText(), R"({"uid":"D_NEW","sid":4,"dialog":{"sentence":{},"nextID":1}})");
    // A dialog or root of another kind is replaced the same way.
    LoadAsset(R"({"uid":"D_ODD","dialog":{"nextID":3,"sentence":[1]}})");
    // No box was made, so the counter stays at 3; only the root, an array here, gives way to an
    // empty object.
    tree.Save();
    EXPECT_EQ(AssetText(), R"({"uid":"D_ODD","dialog":{"nextID":3,"sentence":{}}})");
    EXPECT_FALSE(tree.Load(nullptr));
}

TEST(DialogBox, OnlyTheBooleanTrueMakesAChoice) {
    struct CASE {
        const char* box;
        bool choice;
    };
    // A number 1 or a string "true" leaves the box a sentence: the value must be the JSON boolean.
    const CASE cases[] = {
        {R"({"choice":true})", true},   {R"({"choice":1})", false}, {R"({"choice":"true"})", false},
        {R"({"choice":false})", false}, {R"({})", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box);
        const SJsonObj box = Parse(c.box);
        EXPECT_EQ(IsChoiceBox(&box), c.choice);
    }
    EXPECT_FALSE(IsChoiceBox(nullptr));
}

TEST_F(DialogDocument, ABoxWhoseChoiceIsOneTakesASpeakerAsASentence) {
    LoadBoxes(R"({"id":1,"choice":1},{"id":2,"choice":true})");
    // Box 1 counts as a sentence, so it takes the speaker and also gains an empty "anim". Box 2 is
    // a real choice: the call returns false and its JSON stays untouched.
    EXPECT_TRUE(tree.SetSpeaker(Box(1), "P_HERO", /*refresh=*/false));
    EXPECT_FALSE(tree.SetSpeaker(Box(2), "P_HERO", /*refresh=*/false));
    EXPECT_EQ(TextOf(Box(1)), R"({"id":1,"choice":1,"speaker":"P_HERO","anim":""})");
    EXPECT_EQ(TextOf(Box(2)), R"({"id":2,"choice":true})");
}

TEST(DialogBox, OneTagEditLeavesFourStrings) {
    struct CASE {
        const char* box;
        int slot;
        const char* tags; // the box's "tags" afterwards
    };
    // Any edit brings "tags" to exactly four strings. With ["a",5,null] and slot 3 the "a" stays,
    // 5 and null become empty strings and the last slot gets "night". A value that is no array is
    // dropped, and so is a fifth tag.
    const CASE cases[] = {
        {R"({"id":1})", 2, R"(["","","night",""])"},
        {R"({"id":1,"tags":["a",5,null]})", 3, R"(["a","","","night"])"},
        {R"({"id":1,"tags":"a"})", 0, R"(["night","","",""])"},
        {R"({"id":1,"tags":["a","b","c","d","e"]})", 1, R"(["a","night","c","d"])"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box);
        SJsonObj box = Parse(c.box);
        EXPECT_TRUE(SetBoxTag(box, c.slot, "night"));
        EXPECT_EQ(box.Get("tags")->ToString(0).GetText(), std::string(c.tags));
    }
    // Slots run from 0 to 3. One outside is refused before "tags" is made, so the box keeps only
    // its id.
    SJsonObj box = Parse(R"({"id":1})");
    EXPECT_FALSE(SetBoxTag(box, 4, "x"));
    EXPECT_FALSE(SetBoxTag(box, -1, "x"));
    EXPECT_STREQ(box.ToString(0).GetText(), R"({"id":1})");
}

TEST_F(DialogDocument, SettingTheSpeakerEmptiesTheAnimationEvenForTheSameSpeaker) {
    LoadBoxes(R"({"id":1,"speaker":"P_HERO","anim":"wave"})");
    EXPECT_TRUE(tree.SetSpeaker(Box(1), "P_HERO", /*refresh=*/false));
    EXPECT_EQ(TextOf(Box(1)), R"({"id":1,"speaker":"P_HERO","anim":""})");
}

TEST(DialogBox, SpeakerNames) {
    struct CASE {
        const char* name;
        bool accepted;
    };
    // A name is empty, VOICE-OVER, or starts with P_, O_ or R_, all without regard to case. The
    // hyphen is allowed in VOICE-OVER alone, so "O-KEY" fails, and so does "VOICE_OVER".
    const CASE cases[] = {
        {"", true},        {"VOICE-OVER", true}, {"voice-over", true},
        {"O_KEY", true},   {"p_nobody", true},   {"R_ROLE2", true},
        {"X_KEY", false},  {"O KEY", false},     {"VOICE_OVER", false},
        {"-O_KEY", false}, {"O-KEY", false},     {"1_KEY", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSpeakerName(c.name), c.accepted);
    }
}

TEST(DialogBox, BranchLevels) {
    struct CASE {
        const char* box;
        int alone;
        int withChildren;
    };
    // An object inside an array adds a level, while the plain object under "text" adds none. In
    // the last case the box, the object in "x" and the one in "y" make 3.
    const CASE cases[] = {
        {R"({})", 1, 1},
        {R"({"id":1,"text":{"en":"a"},"sentences":[]})", 1, 1},
        {R"({"id":1,"sentences":[{"id":2}]})", 1, 2},
        {R"({"id":1,"sentences":[{"id":2,"text":{"en":"b"}}]})", 1, 2},
        {R"({"id":1,"sentences":[{"id":2,"sentences":[{"id":3}]}]})", 1, 3},
        // Members nested as deep as boxes fill levels as boxes would.
        {R"({"id":1,"x":[{"y":[{}]}]})", 3, 3},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box);
        const SJsonObj box = Parse(c.box);
        // Without children only "sentences" is left out; other nested members still count, which
        // is why the last case gives 3 both times.
        EXPECT_EQ(GetBranchLevels(box, /*withChildren=*/false), c.alone);
        EXPECT_EQ(GetBranchLevels(box, /*withChildren=*/true), c.withChildren);
    }
}
