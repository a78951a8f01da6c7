/*
 * Checks how a search hit becomes the text shown for it. GetFindExcerpt cuts the hit's line out of
 * the item's text, and DescribeFindResult picks a group, a text and a detail from the fields that
 * the item has set. Both start from a FINDCODE_RESULT that only points at its item, so the item
 * has to outlive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/FindCodeRows.h"

namespace {

TEST(FindCodeRowsTest, ExcerptIsTheHitsLineTrimmedWithTabsWidened) {
    struct CASE {
        const char* text;
        int position;
        const char* excerpt;
    };
    // Position 13 in the first text is the y of say, after the line break at 8 and 9 and the tab
    // at 10, so the second line is shown without its tab. A lone \r ends a line too, an inner tab
    // becomes four blanks, and -1 gives the first line. Position 4 of "end\n" lies after the last
    // break, where the line is empty.
    const CASE cases[] = {
        {"set aa 1\r\n\tsay \"AA\"", 13, "say \"AA\""},
        {"set aa 1\r\n\tsay \"AA\"", 4, "set aa 1"},
        {"one\rtwo\nthree", 4, "two"},
        {"  a\tb  ", 2, "a    b"},
        {"first\nsecond", -1, "first"},
        {"x\n", 0, "x"},
        {"", 0, ""},
        {"end\n", 4, ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        FINDCODE_ITEM item;
        item.text = c.text;
        const FINDCODE_RESULT result{&item, c.position, 2};
        EXPECT_STREQ(GetFindExcerpt(result).GetText(), c.excerpt);
    }
}

TEST(FindCodeRowsTest, RowsByTheKindOfText) {
    // Only box 7 is known, so an item of box 8 falls back to the text "Box" with its id as detail.
    const std::vector<SCENARIO_BOX_SCRIPTS> boxes = {{7, SString("#door"), {}, {}}};
    struct CASE {
        FINDCODE_ITEM item;
        const char* group;
        const char* text;
        const char* detail;
    };
    FINDCODE_ITEM init;
    init.init = true;
    FINDCODE_ITEM box;
    box.scenarioBoxId = 7;
    FINDCODE_ITEM lost;
    lost.scenarioBoxId = 8;
    FINDCODE_ITEM role;
    role.asset = "R_GUARD";
    role.roleBoxType = 12;
    // Only the asset is set, yet the row lands under Roles: the asset's name is enough to choose
    // the group.
    FINDCODE_ITEM untyped;
    untyped.asset = "R_GUARD";
    FINDCODE_ITEM untitled;
    untitled.asset = "R_GUARD";
    untitled.roleBoxType = 13;
    FINDCODE_ITEM scene;
    scene.asset = "S_YARD";
    scene.uid = "O_KEY";
    FINDCODE_ITEM object;
    object.asset = "O_KEY";
    object.label = "Avatar";
    // A dialog's label stays out of the row, although an object's label is its detail.
    FINDCODE_ITEM dialog;
    dialog.asset = "D_TALK";
    dialog.label = "onSay";
    // Type 12 is titled "walk", 13 has no title; a box of type 0 shows none whatever
    // the titles say.
    const ROLE_BOX_TITLE title = [](int type) {
        return type == 12 ? "walk" : type == 0 ? "plain" : "";
    };
    const CASE cases[] = {
        {init, "General", "Init", ""},        {box, "Boxes", "#door", "7"},
        {lost, "Boxes", "Box", "8"},          {role, "Roles", "R_GUARD", "walk"},
        {untyped, "Roles", "R_GUARD", ""},    {untitled, "Roles", "R_GUARD", ""},
        {scene, "Scenes", "S_YARD", "O_KEY"}, {object, "Objects", "O_KEY", "Avatar"},
        {dialog, "Dialogs", "D_TALK", ""},
    };
    for (const CASE& c : cases) {
        // Three rows share the text R_GUARD, so the box type is added to tell them apart in a
        // failure.
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.item.roleBoxType));
        const FINDCODE_ROW row = DescribeFindResult({&c.item, 0, 0}, boxes, title);
        EXPECT_STREQ(row.group.GetText(), c.group);
        EXPECT_STREQ(row.text.GetText(), c.text);
        EXPECT_STREQ(row.detail.GetText(), c.detail);
    }
}

} // namespace
