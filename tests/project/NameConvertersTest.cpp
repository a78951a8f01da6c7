/*
 * Checks the conversions between the names used in project data and the numbers used in code, for
 * box references, directions, text alignments, anchors and layers. Names are matched without
 * regard to case. Unknown or null names give a fixed fallback, or for layers one chosen by the
 * caller.
 */
#include "project/NameConverters.h"

#include <gtest/gtest.h>

namespace {

TEST(NameConverters, BoxReferences) {
    // A valid reference is "#" followed by at least one ASCII letter, digit or underscore; a digit
    // may come first. A space, a second "#" or a byte above 0x7F makes it invalid.
    struct CASE {
        const char* text;
        bool valid;
    } cases[] = {
        {"#", false},          {"#Box_1", true}, {"#Box 1", false}, {"Box", false},
        {"#\xC9t\xC9", false}, {"##a", false},   {"#9", true},      {"", false},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(IsBoxReference(c.text), c.valid) << c.text;
    EXPECT_FALSE(IsBoxReference(nullptr));
    EXPECT_STREQ(MakeBoxReference("").GetText(), "");
    EXPECT_STREQ(MakeBoxReference(nullptr).GetText(), "");
    EXPECT_STREQ(MakeBoxReference("#a").GetText(), "#a");
    // The mark is put in front without checking the rest, so the result can be a reference that
    // IsBoxReference refuses.
    EXPECT_STREQ(MakeBoxReference("a b").GetText(), "#a b");
}

TEST(NameConverters, Directions) {
    // The position in the array is the direction's number, so the order matters.
    const char* names[] = {"left", "RIGHT", "Front", "back", "fl", "FR", "bl", "Br"};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(GetDirectionOfName(names[i]), i) << names[i];
    for (const char* other : {"", "up", "LEFTX"})
        EXPECT_EQ(GetDirectionOfName(other), -1) << other;
    EXPECT_EQ(GetDirectionOfName(nullptr), -1);

    // Mirroring replaces each left side by its right one: 0 by 1, 4 by 5 and 6 by 7. The stored
    // direction is the number of that mirrored name. Numbers outside 0 to 7 give an empty name and
    // -1.
    struct CASE {
        int direction;
        const char* plain;
        const char* mirrored;
        int stored;
    } cases[] = {
        {0, "LEFT", "RIGHT", 1}, {1, "RIGHT", "RIGHT", 1}, {2, "FRONT", "FRONT", 2},
        {3, "BACK", "BACK", 3},  {4, "FL", "FR", 5},       {5, "FR", "FR", 5},
        {6, "BL", "BR", 7},      {7, "BR", "BR", 7},       {8, "", "", -1},
        {-1, "", "", -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_STREQ(GetDirectionName(c.direction, false).GetText(), c.plain);
        EXPECT_STREQ(GetDirectionName(c.direction, true).GetText(), c.mirrored);
        EXPECT_EQ(GetStoredDirection(c.direction), c.stored);
    }
}

TEST(NameConverters, TextAlignments) {
    // The high digit is the vertical part (0 top, 1 middle, 2 bottom), the low one the horizontal
    // part (0 left, 1 center, 2 right, 3 justify). A part that is not named is centered: "top" is
    // 0x01 and "left" 0x10. Names must match as a whole, so two spaces give the fallback 0x11.
    struct CASE {
        const char* name;
        int flags;
    } cases[] = {
        {"Bottom Right", 0x22},
        {"top", 0x01},
        {"BOTTOM", 0x21},
        {"left", 0x10},
        {"Right", 0x12},
        {"justify", 0x13},
        {"Top Left", 0x00},
        {"top right", 0x02},
        {"Top Justify", 0x03},
        {"bottom left", 0x20},
        {"Bottom Justify", 0x23},
        {"middle", 0x11},
        {"", 0x11},
        {"top  left", 0x11},
    };
    for (const CASE& c : cases)
        EXPECT_EQ(GetTextAlignOfName(c.name), c.flags) << c.name;
    EXPECT_EQ(GetTextAlignOfName(nullptr), 0x11);
}

TEST(NameConverters, AnchorsAndLayers) {
    EXPECT_EQ(GetAnchorOfName("SIZE"), 3);
    EXPECT_EQ(GetAnchorOfName("center"), 1);
    EXPECT_EQ(GetAnchorOfName("Far"), 2);
    // "middle" is no anchor name, so it falls back to 0, Near, and not to Center.
    EXPECT_EQ(GetAnchorOfName("middle"), 0);
    EXPECT_EQ(GetAnchorOfName(nullptr), 0);
    EXPECT_STREQ(GetAnchorName(1).GetText(), "Center");
    EXPECT_STREQ(GetAnchorName(3).GetText(), "Size");
    EXPECT_STREQ(GetAnchorName(7).GetText(), "Near");
    EXPECT_STREQ(GetAnchorName(-2).GetText(), "Near");

    // The second argument is returned only when the name is unknown, as for "sky" and null below.
    EXPECT_EQ(GetLayerOfName("Far D", 6), 11);
    EXPECT_EQ(GetLayerOfName("HUD A", 6), 0);
    EXPECT_EQ(GetLayerOfName("mask c", 0), 4);
    EXPECT_EQ(GetLayerOfName("Clear", 0), 12);
    EXPECT_EQ(GetLayerOfName("sky", 6), 6);
    EXPECT_EQ(GetLayerOfName(nullptr, 3), 3);
}

} // namespace
