/*
 * Checks the table of property rows that stands between a box's JSON and its editable text values.
 * ApplyBoxRow writes a row's text into the JSON member behind it, and ReadBoxRowValue turns the
 * member back into the text shown. Row keys and member names often differ, as "look" and "lookat"
 * do, so the cases name both. The last test fixes which rows sentences and choices get, and in
 * which order.
 */
#include "dialog/BoxProperties.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"

namespace {

// EXPECT_TRUE is used because gtest's ASSERT macros need a function that returns void. After a
// failed parse the test therefore goes on with whatever the box holds.
SJsonObj MakeBox(const char* json) {
    SJsonObj box;
    EXPECT_TRUE(box.Parse(json, nullptr));
    return box;
}

// The member as compact JSON text, or "absent".
std::string MemberText(const SJsonObj& box, const char* member) {
    // A missing member gives "absent", while an empty string gives a pair of quotes, so the cases
    // can tell "not written" from "written empty".
    const SJsonItem* item = box.Get(member);
    return item ? item->ToString(0).GetText() : "absent";
}

} // namespace

TEST(BoxPropertiesTest, EachRowKeyWritesItsMember) {
    struct CASE {
        const char* box;
        const char* key;
        const char* value;
        const char* member;
        const char* stored;
    };
    // "True", "true" and "1" store true, and "yes" stores false. A duration too large for an int
    // stops at 2147483647, and one without digits becomes 0. "visible" is stored inverted: "False"
    // writes "hidden" as true. Tag slots count from 0, so "tags:2" fills the third string, and
    // "tags:4" or a larger number writes nothing.
    const CASE cases[] = {
        {R"({"id":1})", "default", "True", "defaultIfEmpty", "true"},
        {R"({"id":1})", "DEFAULT", "1", "defaultIfEmpty", "true"},
        {R"({"id":1,"defaultIfEmpty":true})", "default", "False", "defaultIfEmpty", "false"},
        {R"({"id":1})", "duration", "12", "duration", "12"},
        {R"({"id":1})", "duration", "99999999999", "duration", "2147483647"},
        {R"({"id":1})", "duration", "x", "duration", "0"},
        {R"({"id":1,"choice":true})", "visible", "False", "hidden", "true"},
        {R"({"id":1,"choice":true,"hidden":true})", "visible", "true", "hidden", "false"},
        {R"({"id":1})", "doNotSay", "True", "doNotSay", "true"},
        {R"({"id":1})", "neverHide", "True", "neverHide", "true"},
        {R"({"id":1})", "locked", "yes", "locked", "false"},
        {R"({"id":1})", "keepDir", "True", "keepDir", "true"},
        {R"({"id":1})", "keepAnim", "True", "keepAnim", "true"},
        {R"({"id":1})", "exit", "True", "exit", "true"},
        {R"({"id":1})", "random", "True", "randomly", "true"},
        {R"({"id":1})", "hide", "True", "hideBranch", "true"},
        {R"({"id":1})", "goto", "7", "goto", "7"},
        {R"({"id":1})", "mutual", "3 4", "mutualShow", R"("3 4")"},
        {R"({"id":1})", "icon", "O_KEY", "icon", R"("O_KEY")"},
        {R"({"id":1})", "dir", "LEFT", "dir", R"("LEFT")"},
        {R"({"id":1})", "anim", "wave", "anim", R"("wave")"},
        {R"({"id":1})", "onSay", "PUZZLE", "onSay", R"("PUZZLE")"},
        {R"({"id":1})", "onShow", "PUZZLE", "onShow", R"("PUZZLE")"},
        {R"({"id":1})", "taskRole", "R_DOOR", "taskRole", R"("R_DOOR")"},
        {R"({"id":1})", "taskName", "open", "taskName", R"("open")"},
        {R"({"id":1})", "taskArg", "2", "taskArg", R"("2")"},
        {R"({"id":1})", "look", "P_HERO", "lookat", R"("P_HERO")"},
        // A puzzle shown on success hides a choice; clearing it leaves it hidden.
        {R"({"id":1,"choice":true})", "onSuccess", "PUZZLE", "hidden", "true"},
        {R"({"id":1,"choice":true,"hidden":true})", "onSuccess", "", "hidden", "true"},
        {R"({"id":1})", "onSuccess", "PUZZLE", "hidden", "absent"},
        // Tag 3 of a box without tags: four strings, only the third filled.
        {R"({"id":1})", "tags:2", "third", "tags", R"(["","","third",""])"},
        {R"({"id":1,"tags":"odd"})", "TAGS:0", "a", "tags", R"(["a","","",""])"},
        {R"({"id":1,"tags":["a",5]})", "tags:1", "b", "tags", R"(["a","b","",""])"},
        {R"({"id":1})", "tags:4", "x", "tags", "absent"},
        {R"({"id":1})", "tags:99999999999", "x", "tags", "absent"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.key + "=" + c.value);
        SJsonObj box = MakeBox(c.box);
        // The result is not checked, since some cases write nothing on purpose; only the member
        // afterwards decides.
        ApplyBoxRow(box, c.key, SString(c.value));
        EXPECT_EQ(MemberText(box, c.member), c.stored);
    }
}

TEST(BoxPropertiesTest, TheIdTheTagsRowAndTheSpeakerAreNotWrittenHere) {
    // "Speaker" is here because row keys match without regard to case, so another spelling must
    // not get round the refusal. "nothing" and the empty key belong to no row.
    for (const char* key : {"id", "tags", "speaker", "Speaker", "nothing", ""}) {
        SCOPED_TRACE(key);
        SJsonObj box = MakeBox(R"({"id":1,"speaker":"O_KEY"})");
        EXPECT_FALSE(ApplyBoxRow(box, key, SString("P_HERO")));
        // A refused key must also leave the box as it was, so the two members most at risk are
        // read back.
        EXPECT_EQ(MemberText(box, "id"), "1");
        EXPECT_EQ(MemberText(box, "speaker"), R"("O_KEY")");
    }
}

TEST(BoxPropertiesTest, RowsShowTheirMembersOrTheDefaults) {
    struct CASE {
        const char* box;
        const char* key;
        const char* shown;
    };
    // A missing member shows its default: a choice without "hidden" is visible, and a sentence
    // without "defaultIfEmpty" shows "False". A duration stored as the string "7" is no number and
    // shows 0, while "mutualShow" is text and shows as it is.
    const CASE cases[] = {
        {R"({"id":3,"choice":true})", "visible", "True"},
        {R"({"id":3,"choice":true,"hidden":true})", "visible", "False"},
        {R"({"id":3,"choice":true,"hidden":false})", "visible", "True"},
        {R"({"id":3})", "default", "False"},
        {R"({"id":3,"defaultIfEmpty":true})", "default", "True"},
        {R"({"id":3})", "id", "3"},
        {R"({"id":3,"duration":"7"})", "duration", "0"},
        {R"({"id":3,"goto":12})", "goto", "12"},
        {R"({"id":3,"lookat":"O_KEY"})", "look", "O_KEY"},
        {R"({"id":3,"mutualShow":"4"})", "mutual", "4"},
        {R"({"id":3,"randomly":true})", "random", "True"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.key);
        const SJsonObj box = MakeBox(c.box);
        const BOX_ROW* row = FindBoxRow(c.key);
        // An ASSERT is needed because the row is dereferenced next; a key without a row ends the
        // test here instead of reading through null.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(ReadBoxRowValue(&box, *row).GetText(), c.shown);
    }
}

TEST(BoxPropertiesTest, SentencesAndChoicesHaveTheirOwnRows) {
    std::string sentence, choice;
    // The "boxes" member is a set of bits, so one row may go into both lists, as "id" and "goto"
    // do.
    for (const BOX_ROW& row : GetBoxRows()) {
        if (row.boxes & kBoxOfSentence) sentence += std::string(row.key) + " ";
        if (row.boxes & kBoxOfChoice) choice += std::string(row.key) + " ";
    }
    // The comparison covers the order as well as the set of rows, so adding, moving or renaming a
    // row means changing these texts. Each key is followed by a space, the last one too.
    EXPECT_EQ(sentence, "id tags default duration random mutual hide goto exit speaker dir look "
                        "keepDir anim keepAnim onSay taskRole taskName taskArg ");
    EXPECT_EQ(choice, "id tags visible doNotSay neverHide locked random mutual hide goto exit "
                      "icon dir look keepDir anim keepAnim onSay onShow onSuccess taskRole "
                      "taskName taskArg ");
}
