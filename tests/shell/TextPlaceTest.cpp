/*
 * Checks two ways from a character position to a zero-based line and column: from a list of line
 * lengths, and from the text itself.
 */
#include "shell/TextPlace.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TextPlace, PositionsBecomeLinesAndColumns) {
    // "ab\r\ncde\r\n\r\nf": 12 characters.
    const std::vector<int> lines = {2, 3, 0, 1};
    struct CASE {
        int position;
        int line;
        int column;
    } cases[] = {
        {0, 0, 0},  {1, 0, 1},  {2, 0, 2},  {4, 1, 0},   {6, 1, 2},  {9, 2, 0},
        {11, 3, 0}, {12, 3, 0}, {13, 0, 0}, {500, 0, 0}, {-1, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.position);
        const LINECOLUMN place = GetLineAndColumn(lines, c.position);
        EXPECT_EQ(place.line, c.line);
        EXPECT_EQ(place.column, c.column);
    }
}

TEST(TextPlace, TheEndOfAOneLineTextIsItsStart) {
    const std::vector<int> one = {5};
    EXPECT_EQ(GetLineAndColumn(one, 3).column, 3);
    EXPECT_EQ(GetLineAndColumn(one, 5).column, 0);
    EXPECT_EQ(GetLineAndColumn({}, 0).line, 0);
}

TEST(TextPlace, OffsetsWalkTheTextsOwnLineEnds) {
    // An offset past the end stops at the end here, so 9 in "ab" gives column 2.
    const struct {
        const char* text;
        int offset;
        int line;
        int column;
    } cases[] = {{"ab\r\ncd", 5, 1, 1},   {"ab\ncd", 4, 1, 1}, {"ab\ncd", 0, 0, 0},
                 {"ab\r\n\ncd", 6, 2, 1}, {"ab", 9, 0, 2},     {"", 3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const LINECOLUMN place = GetTextPlace(c.text, c.offset);
        EXPECT_EQ(place.line, c.line);
        EXPECT_EQ(place.column, c.column);
    }
}
