/*
 * Checks the helpers that lay text out in columns, mostly through tables of inputs and expected
 * results: column width and count, paragraph preparation, line counting and column height.
 */
#include "graphics/TextColumns.h"

#include <gtest/gtest.h>

namespace {

TEST(TextColumns, WideBoxesMakeColumnsOfAboutSixtyCharacters) {
    const struct {
        int boxWidth;
        float charWidth;
        // 600 / 5 = 120 characters make two columns of 58 with 4 left over, and 200 make three of
        // 64 with 8 left over. A zero character width gives 0 characters in one column.
        int chars, count;
    } cases[] = {{300, 6, 50, 1},  {360, 6, 60, 1}, {366, 6, 61, 1}, {600, 5, 58, 2},
                 {1200, 6, 64, 3}, {100, 0, 0, 1},  {10, 3.5f, 2, 1}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.boxWidth << " / " << test.charWidth);
        TEXT_COLUMNS columns = GetTextColumns(test.boxWidth, test.charWidth);
        EXPECT_EQ(columns.charsPerLine, test.chars);
        EXPECT_EQ(columns.count, test.count);
    }
}

TEST(TextColumns, ParagraphsAreIndentedAndFrenchPairsGlued) {
    const struct {
        // Just the space next to the mark becomes \xB0; an ordinary space stays.
        const char* text;
        const char* prepared;
    } cases[] = {{"a\nb", "\ta\n\tb"},
                 {"a :", "\ta\xB0:"},
                 {"a ; b ! c", "\ta\xB0; b\xB0! c"},
                 {"\xAB oui \xBB", "\t\xAB\xB0oui\xB0\xBB"},
                 {"\x95 item", "\t\x95\xB0item"},
                 {"a : : b", "\ta\xB0:\xB0: b"},
                 {"a:", "\ta:"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_STREQ(PrepareColumnText(test.text).GetText(), test.prepared);
    }
}

TEST(TextColumns, LinesCountBreaksButNotOneThatEndsTheText) {
    const struct {
        // "a\n" ends on its break and counts 1, but "a\r\n" counts 2.
        const char* text;
        int lines;
    } cases[] = {{"", 1},      {"a", 1},   {"a\r\nb", 2}, {"a\nb\nc", 3},
                 {"a\r\n", 2}, {"a\n", 1}, {"a\rb", 2},   {"\r\n\r\n", 3}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(CountTextLines(SString(test.text)), test.lines);
    }
}

TEST(TextColumns, AColumnHoldsFifteenLinesUnlessTheTextNeedsMore) {
    EXPECT_EQ(GetLinesPerColumn(40, 2), 20);
    EXPECT_EQ(GetLinesPerColumn(20, 2), 15);
    EXPECT_EQ(GetLinesPerColumn(5, 1), 5);
    // 31 lines over two columns round up to 16.
    EXPECT_EQ(GetLinesPerColumn(31, 2), 16);
    EXPECT_EQ(GetLinesPerColumn(20, 3), 15);
}

} // namespace
