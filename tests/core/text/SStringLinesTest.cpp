/*
 * Checks how SString cuts text into lines and words, finds and replaces whole names, squeezes
 * blanks and wraps paragraphs. The reading calls take a start offset and report where to go on
 * through next, so a caller can feed next into the following call; the tests follow those offsets
 * byte by byte. CR, LF and CR LF each count as one line break. The search tests skip quoted text,
 * and the wrap tests go through Wrapped, which copies the result out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StringText.h"
#include "core/text/SString.h"
#include "core/text/SStringArray.h"

namespace {

std::string Wrapped(const char* text, int flags, int width, bool padRight) {
    SString s(text);
    s.WrapText(flags, width, padRight);
    // The returned std::string copies the text before s and its buffer are destroyed.
    return s.GetText();
}

TEST(SStringLines, GetLinesKeepsInnerBreaksAndDropsTheLast) {
    // The offsets are a 0, CR LF 1 and 2, b 3, LF 4, c 5. Two lines therefore end after the LF and
    // next is 5.
    SString s("a\r\nb\nc");
    int next = -1;
    bool ended = false;
    EXPECT_STREQ(s.GetLines(0, next, ended, 2).GetText(), "a\r\nb");
    EXPECT_EQ(next, 5);
    EXPECT_TRUE(ended);
    // Five lines are asked for and three exist. Then next is the text length, and ended is false
    // because the last line has no break.
    EXPECT_STREQ(s.GetLines(0, next, ended, 5).GetText(), "a\r\nb\nc");
    EXPECT_EQ(next, 6);
    EXPECT_FALSE(ended);
    // Offset 1 is the CR itself, so this line is empty and its break takes next to 3.
    EXPECT_STREQ(s.GetLines(1, next, ended, 1).GetText(), "");
    EXPECT_EQ(next, 3);
    EXPECT_TRUE(ended);
}

TEST(SStringLines, GetLinesTakesALoneCrAsABreak) {
    SString s("a\rb\r\r\nc");
    int next = 0;
    bool ended = false;
    EXPECT_STREQ(s.GetLines(0, next, ended, 1).GetText(), "a");
    EXPECT_EQ(next, 2);
    // From offset 2 the first break is the lone CR at 3, and the CR LF at 4 and 5 ends an empty
    // second line. The inner CR stays in the result.
    EXPECT_STREQ(s.GetLines(2, next, ended, 2).GetText(), "b\r");
    EXPECT_EQ(next, 6);
}

TEST(SStringLines, GetLinesOutOfRangeLeavesOutputsAlone) {
    SString s("abc");
    for (auto [start, count] : {std::pair{-1, 1}, std::pair{0, 0}}) {
        SCOPED_TRACE(start);
        // These values differ from what a read would give, so they show that a refused call writes
        // neither output.
        int next = 42;
        bool ended = true;
        EXPECT_STREQ(s.GetLines(start, next, ended, count).GetText(), "");
        EXPECT_EQ(next, 42);
        EXPECT_TRUE(ended);
    }
}

TEST(SStringLines, SplitLines) {
    // A break at the end starts one more, empty line. With skipEmpty, a followed by a break still
    // gives that last empty line, while two breaks alone give no lines.
    const struct {
        const char* text;
        bool skipEmpty;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\n", true, {"a", ""}},
        {"a\n", false, {"a", ""}},
        {"\n\n", true, {}},
        {"\n\n", false, {"", "", ""}},
        {"", false, {}},
        {"a\r\n\r\nb", true, {"a", "b"}},
        {"a\r\n\r\nb", false, {"a", "", "b"}},
        {"a\rb\r\n", false, {"a", "b", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" skipEmpty " << c.skipEmpty);
        SStringArray lines;
        // The earlier entry shows that lines are appended to the array, while the result counts
        // only the new ones.
        lines.Add("old");
        EXPECT_EQ(SString(c.text).SplitLines(&lines, c.skipEmpty), int(c.lines.size()));
        std::vector<std::string> expected = c.lines;
        expected.insert(expected.begin(), "old");
        EXPECT_EQ(TextsOf(lines), expected);
    }
}

TEST(SStringLines, SplitLinesPrefixesEveryLine) {
    SStringArray lines;
    EXPECT_EQ(SString("a\nb\n").SplitLines(&lines, false, "> "), 3);
    // The empty last line gets the prefix too.
    EXPECT_EQ(TextsOf(lines), (std::vector<std::string>{"> a", "> b", "> "}));
    EXPECT_EQ(SString("a").SplitLines(nullptr, false), 0);
}

TEST(SStringWords, GetWordPassesOverBlanks) {
    SString s("ab \t\r\ncd ");
    int next = -1;
    EXPECT_STREQ(s.GetWord(0, next).GetText(), "ab");
    EXPECT_EQ(next, 2);
    // The start may lie on blanks: offsets 2 to 5 are passed over, cd is read at 6 and 7, and next
    // is 8.
    EXPECT_STREQ(s.GetWord(2, next).GetText(), "cd");
    EXPECT_EQ(next, 8);
    // Only a blank is left, so the word is empty, but next still moves to the length, 9, and a
    // loop over the words comes to an end.
    EXPECT_STREQ(s.GetWord(8, next).GetText(), "");
    EXPECT_EQ(next, 9);
    EXPECT_STREQ(s.GetWord(20, next).GetText(), "");
    EXPECT_EQ(next, 20);
    next = 7;
    // A negative start leaves next alone, whereas a start past the end, above, is handed back as
    // next.
    EXPECT_STREQ(s.GetWord(-1, next).GetText(), "");
    EXPECT_EQ(next, 7);
    EXPECT_STREQ(SString("ab  cd").GetWord(3, next).GetText(), "cd");
    EXPECT_EQ(next, 6);
}

TEST(SStringWords, CountWordsCountsTrailingBlanksAsOneMore) {
    const struct {
        const char* text;
        int count;
    } cases[] = {{"", 0}, {"  two words", 2}, {"two words ", 3}, {"one", 1}, {"   ", 1}};
    // A blank at the end leads to one more, empty word, as with GetWord at offset 8 above: three
    // blanks count as 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SString(c.text).CountWords(), c.count);
    }
}

TEST(SStringWords, RemoveLineBreaks) {
    SString s("a\r\nb\rc\n");
    EXPECT_STREQ(s.RemoveLineBreaks().GetText(), "abc");
    EXPECT_EQ(s.GetLength(), 3);
}

TEST(SStringWords, SpaceBeforeCapitals) {
    SString s("MyGameABC");
    // The capital at the start gets no space, and the result counts the spaces put in: before G,
    // A, B and C.
    EXPECT_EQ(s.SpaceBeforeCapitals(), 4);
    EXPECT_STREQ(s.GetText(), "My Game A B C");
    // A capital that already follows a space gets another one.
    SString spaced("a B");
    EXPECT_EQ(spaced.SpaceBeforeCapitals(), 1);
    EXPECT_STREQ(spaced.GetText(), "a  B");
    SString none("lower");
    EXPECT_EQ(none.SpaceBeforeCapitals(), 0);
    EXPECT_STREQ(none.GetText(), "lower");
}

TEST(SStringIdentifiers, IsIdentifier) {
    // A digit may come first, but bytes above 127 are not letters here, whatever CP1252 makes of
    // them.
    const struct {
        const char* text;
        bool identifier;
    } cases[] = {{"", false},    {"_a1", true},  {"9lives", true},
                 {"a-b", false}, {"a b", false}, {"\xE9t\xE9", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SString(c.text).IsIdentifier(), c.identifier);
    }
}

TEST(SStringIdentifiers, FindOutsideQuotes) {
    // The quoted Hero starts at 5 and the bare hero at 12. The last quote is never closed, so the
    // x after it counts as quoted.
    SString s("say(\"Hero\") hero \"x");
    EXPECT_EQ(s.FindOutsideQuotes("hero", 0, true), 12);
    EXPECT_EQ(s.FindOutsideQuotes("HERO", 0, false), 12);
    EXPECT_EQ(s.FindOutsideQuotes("hero", 13, true), -1);
    // Starting inside a quoted text reads it as outside.
    EXPECT_EQ(s.FindOutsideQuotes("Hero", 5, true), 5);
    EXPECT_EQ(s.FindOutsideQuotes("x", 0, true), -1);
    EXPECT_EQ(s.FindOutsideQuotes("", 0, true), -1);
    EXPECT_EQ(s.FindOutsideQuotes("say", -1, true), -1);
    EXPECT_EQ(SString("abc").FindOutsideQuotes("bcd", 0, true), -1);
}

TEST(SStringIdentifiers, FindWordSkipsQuotesCommentsAndLongerNames) {
    // A match must not touch a further name character, so hero inside myhero or hero_x is passed
    // over. With stopChar set to #, the #a at 0 is refused because a # follows it, and the one at
    // 4 is found. Slashes inside quotes do not start a comment.
    const struct {
        const char* text;
        const char* name;
        char stopChar;
        bool caseSensitive;
        int found;
    } cases[] = {
        {"x = heroes; // hero", "hero", 0, true, -1},
        {"say(\"hero\"); hero.walk()", "hero", 0, true, 13},
        {"// hero\nhero", "hero", 0, true, 8},
        {"a = \"//\"; hero", "hero", 0, true, 10},
        {"myhero hero_x hero", "hero", 0, true, 14},
        {"Hero", "hero", 0, true, -1},
        {"Hero", "hero", 0, false, 0},
        {"#a# #a", "#a", '#', true, 4},
        {"", "hero", 0, true, -1},
        {"hero", "", 0, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SString(c.text).FindWord(c.name, 0, c.stopChar, c.caseSensitive), c.found);
    }
}

TEST(SStringIdentifiers, ReplaceWord) {
    SString s("OLD OLDER _OLD OLD");
    EXPECT_EQ(s.ReplaceWord("OLD", "NEW", 0, true), 2);
    EXPECT_STREQ(s.GetText(), "NEW OLDER _OLD NEW");

    // The first replacement moves the second a from offset 2 to 4, and the search has to go on
    // behind the inserted text.
    SString grows("a a");
    EXPECT_EQ(grows.ReplaceWord("a", "a_a", 0, true), 2);
    EXPECT_STREQ(grows.GetText(), "a_a a_a");

    // With the prefix character given, both names carry it in front.
    SString prefixed("#KEY #KEY2 \"#KEY\" #KEY");
    EXPECT_EQ(prefixed.ReplaceWord("#KEY", "#LOCK", '#', true), 2);
    EXPECT_STREQ(prefixed.GetText(), "#LOCK #KEY2 \"#KEY\" #LOCK");
}

TEST(SStringIdentifiers, ReplaceWordRefusesNamesThatAreNotIdentifiers) {
    // A refusal is -1 and leaves the text alone, while 0 means that the names were fine but
    // nothing matched. A prefix is accepted only in front, so a# is refused even when # is given.
    const struct {
        const char* name;
        const char* newName;
        char prefixChar;
    } cases[] = {{"", "b", 0},    {"a", "", 0},    {"a b", "c", 0},
                 {"a", "b-c", 0}, {"#a", "#b", 0}, {"a#", "b", '#'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " -> " << c.newName);
        SString s("a b-c #a");
        EXPECT_EQ(s.ReplaceWord(c.name, c.newName, c.prefixChar, true), -1);
        EXPECT_STREQ(s.GetText(), "a b-c #a");
    }
    SString empty;
    EXPECT_EQ(empty.ReplaceWord("a", "b", 0, true), 0);
}

// Between two name characters a run of blanks shrinks to one, since removing it would join the
// names. Beside other characters it goes entirely, unless that character is in keepNextTo or
// onlyRuns is set; then one blank stays. Quoted text is not touched.
TEST(SStringIdentifiers, RemoveBlanks) {
    const struct {
        const char* text;
        const char* keepNextTo;
        bool onlyRuns;
        const char* result;
    } cases[] = {
        {"a : b", nullptr, false, "a:b"},
        {"foo   bar", nullptr, false, "foo bar"},
        {"\t x\t=\ty \t", nullptr, false, "x=y"},
        {"say( \"a  b\" ) ;", nullptr, false, "say(\"a  b\");"},
        {"a : b", ":", false, "a : b"},
        {"a  :  b", ":", false, "a : b"},
        {"a : b", nullptr, true, "a : b"},
        {"a \t :\t\tb", nullptr, true, "a : b"},
        {"x\ty", nullptr, false, "x y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SString s(c.text);
        EXPECT_STREQ(s.RemoveBlanks(c.keepNextTo, c.onlyRuns).GetText(), c.result);
    }
}

TEST(SStringWrap, Alignments) {
    // As the rows show, flags 0 aligns left, 1 centres, 2 aligns right and 3 justifies. Centring
    // defg in 7 leaves 3 blanks, 1 before and 2 after, the latter only with padRight. Justifying
    // aa bb cc in 10 gives each gap one of the two spare blanks; the last line is not stretched
    // but filled up to the width. A width of 0 wraps nothing.
    const struct {
        const char* text;
        int flags, width;
        bool padRight;
        const char* result;
    } cases[] = {
        {"the quick brown fox", 0, 10, false, "the quick\r\nbrown fox"},
        {"the quick brown fox", 0, 10, true, "the quick \r\nbrown fox "},
        {"ab cd", 2, 4, false, "  ab\r\n  cd"},
        {"abc defg", 1, 7, false, "  abc\r\n defg"},
        {"abc defg", 1, 7, true, "  abc  \r\n defg  "},
        {"aa bb cc dd", 3, 10, false, "aa  bb  cc\r\ndd        "},
        {"abcdefghijklmno", 0, 10, false, "abcdefghij\r\nklmno"},
        {"abcdefghij", 0, 10, false, "abcdefghij"},
        {"  one\n\ntwo  ", 0, 5, true, "one  \r\n     \r\ntwo  "},
        {"a b\r\nlonger line", 0, 0, false, "a b\r\nlonger line"},
        {"", 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " flags " << c.flags << " width " << c.width);
        EXPECT_EQ(Wrapped(c.text, c.flags, c.width, c.padRight), c.result);
    }
}

TEST(SStringWrap, JustifyNeverWidensTheIndent) {
    EXPECT_EQ(Wrapped("ab cd ef", 7, 12, false), "    ab cd ef");
    // Flag 4 adds an indent of four blanks. The indent and ab cd take 9 of 11, and both spare
    // blanks go into the gap between the words, not into the indent.
    EXPECT_EQ(Wrapped("ab cd ef gh", 7, 11, false), "    ab   cd\r\nef gh      ");
    // A line with a single word has no gap to widen, so it is filled on the right.
    EXPECT_EQ(Wrapped("abcdefgh ij", 3, 10, false), "abcdefgh  \r\nij        ");
}

TEST(SStringWrap, IndentedParagraphsCountTheIndentInTheWidth) {
    // Each paragraph's first line is indented, a continued line is not. Adding two to the first
    // line would take 4 + 7 = 11 of 8, while tree fits exactly with 4 + 4.
    EXPECT_EQ(Wrapped("one two\ntree", 4, 8, false), "    one\r\ntwo\r\n    tree");
}

TEST(SStringWrap, ContinuesAtTheFirstByteAfterTheCut) {
    // Leading blanks are dropped before the word is cut at 5, and no byte is lost at the cut: f
    // opens the next line.
    EXPECT_EQ(Wrapped("   abcdefgh ijk", 0, 5, false), "abcde\r\nfgh\r\nijk");
    // A leading tab is kept as four blanks, which leaves room for two letters in a width of 6.
    EXPECT_EQ(Wrapped("\tabcdef", 0, 6, false), "    ab\r\ncdef");
}

TEST(SStringWrap, KeepsByte255) {
    // As a signed char byte 255 is -1, the usual value of EOF, yet it has to pass as an ordinary
    // letter.
    EXPECT_EQ(Wrapped("L'Ha\xFF-les-Roses", 0, 20, false), "L'Ha\xFF-les-Roses");
}

} // namespace
