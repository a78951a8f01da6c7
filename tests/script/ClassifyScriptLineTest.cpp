/*
 * Checks how one script line is sorted by its first keyword, together with its leading tabs and
 * the indent that follows from them. A table covers whole lines; a second test covers the length
 * limit and null.
 */
#include <gtest/gtest.h>

#include "script/ClassifyScriptLine.h"
#include "script/PInstruction.h"

namespace {

// The indent is the leading tabs, plus one when the keyword opens a block: a tab and if_not give 1
// + 1 = 2, while two tabs and end stay at 2. Counting stops at the first character that is no tab.
struct CLASSIFY_CASE {
    const char* line;
    int keyword;
    int leadingTabs;
    int indent;
};

} // namespace

TEST(ClassifyScriptLine, KeywordsAndIndents) {
    const CLASSIFY_CASE cases[] = {
        {"\tif_not talking", kKeywordIfNot, 1, 2},
        {"\t\tend", kKeywordEnd, 2, 2},
        {"if talking", kKeywordIf, 0, 1},
        {"if\"x\"", kKeywordIf, 0, 1},
        {"while mouse", kKeywordWhile, 0, 1},
        {"\twhile_not mouse", kKeywordWhileNot, 1, 2},
        {"else", kKeywordElse, 0, 1},
        {"\t else_if locked", kKeywordElseIf, 1, 2},
        {"else_if_not\tlocked", kKeywordElseIfNot, 0, 1},
        {"break", kKeywordBreak, 0, 0},
        {"\t\t\tcontinue ", kKeywordContinue, 3, 3},
        {"return \"a\"", kKeywordReturn, 0, 0},
        {"return\"a\"", kKeywordReturn, 0, 0},
        {"end\"", -1, 0, 0},
        {"", -1, 0, 0},
        {" \t ", -1, 0, 0},
        {"\t// if talking", -1, 1, 1},
        {"x", -1, 0, 0},
        {"iffy", -1, 0, 0},
        {"endless", -1, 0, 0},
        {"IF talking", -1, 0, 0},
        {"set x 1", -1, 0, 0},
    };
    for (const CLASSIFY_CASE& test : cases) {
        SCOPED_TRACE(test.line);
        // Starting at -1 shows that both outputs are written even when no keyword is found.
        int tabs = -1;
        int indent = -1;
        EXPECT_EQ(ClassifyScriptLine(test.line, tabs, indent, -1), test.keyword);
        EXPECT_EQ(tabs, test.leadingTabs);
        EXPECT_EQ(indent, test.indent);
    }
}

// A length of -1 reads the whole string.
TEST(ClassifyScriptLine, ReadsOnlyTheGivenLength) {
    int tabs = 0;
    int indent = 0;
    EXPECT_EQ(ClassifyScriptLine("endless", tabs, indent, 3), kKeywordEnd);
    EXPECT_EQ(ClassifyScriptLine("if", tabs, indent, 1), -1);
    EXPECT_EQ(ClassifyScriptLine(nullptr, tabs, indent, -1), -1);
}
