/*
 * Checks the layout section of a project, the on-screen items with their position, size, anchors
 * and behavior. BindLayoutSection yields the section's JSON, ReadLayoutItem turns one entry into a
 * LAYOUT_ITEM, and GetLayoutLines with GetLayoutValue give the rows and texts to show for it.
 * ApplyLayoutProperty goes the other way: it stores edited text in the JSON and mirrors the result
 * into the LAYOUT_ITEM if one is passed.
 */
#include "project/LayoutSection.h"

#include <gtest/gtest.h>

#include <string>

#include "AssetFixture.h"
#include "core/formats/SJsonObj.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"

namespace {

class LayoutSectionTest : public AssetFixture {};

// Flattens the lines of a kind into one text for comparison. A line without a row is a heading and
// goes in brackets; a row adds its label and a semicolon, as in "[Text]Align;".
std::string Lines(int kind) {
    std::string text;
    for (const LAYOUT_LINE& line : GetLayoutLines(kind))
        text += line.row ? std::string(line.row->label) + ";" : "[" + std::string(line.title) + "]";
    return text;
}

SJsonObj Parse(const char* text) {
    SJsonObj object;
    // An ASSERT cannot be used in a function that returns a value, so a text that does not parse
    // is reported and the object is returned anyway.
    EXPECT_TRUE(object.Parse(text, nullptr)) << text;
    return object;
}

} // namespace

TEST_F(LayoutSectionTest, ANewProjectsItemsReadBackAsTabled) {
    // The new project is opened again through the path returned, so the values compared are those
    // that were written to disk.
    const SString path = project.NewProject(m_root.c_str(), "Demo");
    ASSERT_TRUE(project.OpenProject(path.GetText(), false));
    SJsonObj* layout =
        BindLayoutSection(*project.GetProjectJson(), project.GetVocabulary().layoutButtons);
    ASSERT_EQ(layout->GetCount(), kLayoutItemCount);
    // The anchors are numbers: 0 is Near, 1 Center, 2 Far and 3 Size. The items bar, with 3 and 2,
    // is therefore sized horizontally and placed at the far end vertically.
    struct CASE {
        const char* key;
        bool active;
        int x, y, width, height, horz, vert, dynamic;
    } cases[] = {
        {"autosave", true, 0, 0, 128, 128, 0, 0, 0},
        {"bag", true, 1688, 0, 128, 128, 2, 0, 0},
        {"detach", false, 0, 128, 128, 128, 2, 0, 0},
        {"items", true, 0, 880, 1820, 128, 3, 2, 0},
        {"legend", true, 160, 16, 1500, 32, 3, 0, 0},
        {"magnify", true, 0, 0, 400, 400, 0, 0, 0},
        {"menu", true, 1688, 128, 128, 128, 2, 0, 0},
        {"players", false, 1688, 256, 128, 512, 0, 3, 0},
        {"shutup", true, 1688, 0, 128, 128, 2, 0, 0},
        {"user8", false, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        const LAYOUT_ITEM item = ReadLayoutItem(layout->GetObj(c.key), 0);
        EXPECT_EQ(item.active, c.active);
        EXPECT_EQ(item.x, c.x);
        EXPECT_EQ(item.y, c.y);
        EXPECT_EQ(item.width, c.width);
        EXPECT_EQ(item.height, c.height);
        EXPECT_EQ(item.horz, c.horz);
        EXPECT_EQ(item.vert, c.vert);
        EXPECT_EQ(item.dynamic, c.dynamic);
    }
    // "dynamic": false shows as Near and stays a boolean until edited.
    SJsonObj* items = layout->GetObj("items");
    // Headings count as lines too: "[Placement]" is 0, its seven rows are 1 to 7, "[Interaction]"
    // is 8, "Link to bag" 9 and "Dynamic" 10. A row inserted before it shifts this index.
    EXPECT_STREQ(GetLayoutValue(items, *GetLayoutLines(kLayoutItems)[10].row).GetText(), "Near");
    // Taken before the item is read with its own kind, to show that reading does not turn the
    // boolean "dynamic" into a number.
    const SString before = items->ToString(0);
    ReadLayoutItem(items, kLayoutItems);
    EXPECT_STREQ(items->ToString(0).GetText(), before.GetText()) << "reading changes nothing";
    EXPECT_EQ(ReadLayoutItem(layout->GetObj("legend"), kLayoutLegend).align, 0x01)
        << "\"Top\": centred, at the top";
}

TEST(LayoutSectionLines, EachKindShowsItsGroups) {
    // Each kind starts with the same placement rows, so the table lists only what follows them.
    const std::string placement = "[Placement]Active;X;Y;Width;Height;Horizontal;Vertical;";
    struct CASE {
        int kind;
        std::string rest;
    } cases[] = {
        {kLayoutAutosave, ""},
        {kLayoutBag, "[Interaction]Mode;Right click;"},
        {kLayoutDetach, "[Interaction]Link to bag;"},
        {kLayoutItems, "[Interaction]Link to bag;Dynamic;Grid cell size (px);"},
        {kLayoutLegend, "[Text]Align;"},
        {kLayoutMagnify, "[Interaction]Zoom;"},
        {kLayoutMenu, "[Interaction]Link to bag;"},
        {kLayoutPlayers, "[Interaction]Link to bag;"},
        {kLayoutShutup, "[Interaction]Right click;"},
        {kLayoutUser1, "[Interaction]Link to bag;Link to speech;Input;"},
        {kLayoutUser8, "[Interaction]Link to bag;Link to speech;Input;"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(Lines(c.kind), placement + c.rest);
    }
    // Kinds run from 0 to kLayoutItemCount - 1. A value on either side of that range gives no
    // lines rather than those of another kind.
    EXPECT_EQ(Lines(-1), "");
    EXPECT_EQ(Lines(kLayoutItemCount), "");
    // The grid row is the last one of the items bar. Its minimum of 32 does not apply to the
    // display: without an entry the value shown is 0.
    const LAYOUT_ROW& grid = *GetLayoutLines(kLayoutItems).back().row;
    EXPECT_TRUE(grid.ranged);
    EXPECT_EQ(grid.minimum, 32);
    EXPECT_STREQ(GetLayoutValue(nullptr, grid).GetText(), "0") << "a bar without grid shows 0";
}

TEST(LayoutSectionApply, EditsAreStoredInTheirFormsAndMirrored) {
    // Names are matched without regard to case, and an unknown one such as "Sideways" falls back
    // to 0. Text that is no number stores 0, and "yes" does not count as true. The alignment is
    // kept as its text. An unknown key is still reported as applied but leaves the object empty.
    struct CASE {
        const char* key;
        const char* text;
        const char* stored;
    } cases[] = {
        {"horz", "Far", R"("horz":2)"},
        {"vert", "sIzE", R"("vert":3)"},
        {"dynamic", "Sideways", R"("dynamic":0)"},
        {"active", "True", R"("active":true)"},
        {"active", "yes", R"("active":false)"},
        {"x", "-40", R"("x":-40)"},
        {"width", "wide", R"("width":0)"},
        {"grid", "64", R"("grid":64)"},
        {"zoom", "300", R"("zoom":300)"},
        {"align", "Bottom Right", R"("align":"Bottom Right")"},
        {"bag", "Inverted", R"("bag":"Inverted")"},
        {"rclick", "1", R"("rclick":true)"},
        {"unknown", "1", R"({})"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.text);
        // A fresh object for each row, so a value stored by an earlier edit cannot satisfy the
        // search.
        SJsonObj layout = Parse(R"({"items": {}})");
        LAYOUT_ITEM item;
        EXPECT_TRUE(ApplyLayoutProperty(layout, "items", c.key, c.text, &item));
        EXPECT_NE(layout.GetObj("items")->ToString(0).Find(c.stored), -1)
            << layout.GetObj("items")->ToString(0).GetText();
    }
    // The boolean form of "dynamic" must give way to the number on the first edit, and "bag" is a
    // number where an object is expected.
    SJsonObj layout = Parse(R"({"items": {"dynamic": false}, "bag": 3})");
    LAYOUT_ITEM item;
    ASSERT_TRUE(ApplyLayoutProperty(layout, "items", "dynamic", "far", &item));
    EXPECT_EQ(item.dynamic, 2);
    ASSERT_TRUE(ApplyLayoutProperty(layout, "items", "active", "1", &item));
    EXPECT_TRUE(item.active);
    ASSERT_TRUE(ApplyLayoutProperty(layout, "items", "align", "Bottom Right", &item));
    // The JSON keeps the text "Bottom Right", while the item receives it as flags: 0x20 for the
    // bottom and 0x02 for the right.
    EXPECT_EQ(item.align, 0x22);
    EXPECT_FALSE(ApplyLayoutProperty(layout, "bag", "x", "3", &item)) << "not an object";
    EXPECT_FALSE(ApplyLayoutProperty(layout, "menu", "x", "3", nullptr)) << "missing";
    // The refused edit must leave the number in place instead of replacing it with a new object.
    EXPECT_STREQ(layout.Get("bag") ? "kept" : "", "kept");
    EXPECT_TRUE(ApplyLayoutProperty(layout, "items", "y", "7", nullptr)) << "no item: JSON only";
}
