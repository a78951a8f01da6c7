/*
 * Checks how a parser that is itself a string cuts its text into tokens. A split starts again from
 * the current text and leaves its tokens in the parser, or appends them to a list the caller
 * passes. Stepping with NextToken works on the same state: after a reset no separators are left,
 * so the whole text comes back as one token. The tables give a text, its separators and flags, and
 * the tokens expected.
 */
#include "core/text/SStringParser.h"
#include "common/StringText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// A separator that is not a blank ends a token each time, so "a,b,,c" has an empty third token and
// "a," an empty last one. Spaces and tabs used as separators count as one when they follow each
// other and add no token at the end, but a leading one still gives an empty first token. In "a, b"
// the comma ends "a" and the space then ends an empty token. The flags are bits: 1 keeps
// separators inside quotes, 4 also strips the outer quotes and halves doubled ones, 8 trims spaces
// but not tabs.
TEST(SStringParserSplit, Tokens) {
    const struct {
        const char* text;
        const char* separators;
        uint32_t flags;
        Texts tokens;
    } cases[] = {
        {"a,b,,c", ",", 0, {"a", "b", "", "c"}},
        {"a,", ",", 0, {"a", ""}},
        {",", ",", 0, {"", ""}},
        {",a", ",", 0, {"", "a"}},
        {"abc", ",", 0, {"abc"}},
        {"a  b", " ", 0, {"a", "b"}},
        {" a  b", " ", 0, {"", "a", "b"}},
        {"a  b  ", " ", 0, {"a", "b"}},
        {"a ", " ", 0, {"a"}},
        {"a\t\tb", "\t", 0, {"a", "b"}},
        {"a ,b", " ,", 0, {"a", "b"}},
        {"a, b", " ,", 0, {"a", "", "b"}},
        {"a ,", " ,", 0, {"a", ""}},
        {"a \t \tb", " \t", 0, {"a", "b"}},
        {"a \tb", " ", 0, {"a", "\tb"}},
        {"a\t b", "\t", 0, {"a", " b"}},
        {"1,\"x, y\",z", ",", 5, {"1", "x, y", "z"}},
        {"1,\"x, y\",z", ",", 1, {"1", "\"x, y\"", "z"}},
        {"1,\"x, y\",z", ",", 0, {"1", "\"x", " y\"", "z"}},
        {"\"say \"\"hi\"\"\"", ",", 5, {"say \"hi\""}},
        {"a\"b,c\"d,e", ",", 1, {"a\"b,c\"d", "e"}},
        {"say \"a b\"  c", " ", 1, {"say", "\"a b\"", "c"}},
        {"\"a\"b\"c\",d", ",", 5, {"\"a\"b\"c\"", "d"}}, // a lone inner quote keeps the quotes
        {"a\"b,c", ",\"", 0, {"a", "b", "c"}},
        {"GET /index.html HTTP/1.0", " ", 8, {"GET", "/index.html", "HTTP/1.0"}},
        {" a , b\t,", ",", 8, {"a", "b\t", ""}},
        {" \"x\" ,y", ",", 12, {"x", "y"}},
        {"a\nb\r\n", "\n", 0, {"a", "b\r", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "'" << c.text << "' at '" << c.separators << "' flags " << c.flags);
        SStringParser parser(c.text);
        EXPECT_EQ(parser.Split(c.separators, c.flags), int(c.tokens.size()));
        EXPECT_EQ(TextsOf(parser.GetTokens()), c.tokens);
        EXPECT_EQ(parser.GetCount(), int(c.tokens.size()));
    }
}

// With quotes on, a quote that is never closed fails the split, and so does a quote among the
// separators, since it could not be both.
TEST(SStringParserSplit, FailuresResetTheParser) {
    const struct {
        const char* text;
        const char* separators;
    } cases[] = {
        {"1,\"open", ","},
        {"\"", ","},
        {"a,b", ",\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SStringParser parser(c.text);
        EXPECT_EQ(parser.Split(c.separators, SStringParser::Quotes), -1);
        EXPECT_EQ(parser.GetCount(), 0);
        // The reset left no separators: the whole text is one token.
        SString token;
        EXPECT_EQ(parser.NextToken(token), 1);
        EXPECT_STREQ(token.GetText(), c.text);
    }
}

// An empty text returns 0 before the old tokens are touched, so GetCount still gives 2 here.
// Callers must use the returned count, not GetCount, to see that nothing was split.
TEST(SStringParserSplit, EmptyTextKeepsTheLastSplit) {
    SStringParser parser("a,b");
    ASSERT_EQ(parser.Split(","), 2);
    parser = "";
    EXPECT_EQ(parser.Split(";", SStringParser::Quotes), 0);
    EXPECT_EQ(parser.GetCount(), 2);
    EXPECT_STREQ(parser.GetToken(1).GetText(), "b");
}

// Tokens do not follow edits to the text; the third one appears only after Split runs again.
TEST(SStringParserSplit, ReadsTheCurrentText) {
    SStringParser parser("a b");
    ASSERT_EQ(parser.Split(" "), 2);
    parser.Append(" c");
    EXPECT_EQ(parser.Split(" "), 3);
    EXPECT_EQ(parser.SetAndSplit("x;y", ";"), 2);
    EXPECT_STREQ(parser.GetText(), "x;y");
    EXPECT_STREQ(parser.GetToken(0).GetText(), "x");
}

TEST(SStringParserSplit, AppendsToADestination) {
    SStringArray destination;
    destination.Add("kept");
    SStringParser parser("a,b");
    // Gives the parser one token of its own, so that the reset checked below can be seen.
    parser.Split("x");
    ASSERT_EQ(parser.GetCount(), 1);
    EXPECT_EQ(parser.Split(",", 0, &destination), 2);
    EXPECT_EQ(TextsOf(destination), (Texts{"kept", "a", "b"}));
    EXPECT_EQ(parser.GetCount(), 0); // the own tokens were reset all the same

    // Tokens read before a failure stay in the destination.
    SStringParser open("c,\"d");
    EXPECT_EQ(open.Split(",", SStringParser::Quotes, &destination), -1);
    EXPECT_EQ(TextsOf(destination), (Texts{"kept", "a", "b", "c"}));
}

TEST(SStringParserTokens, NextTokenSteps) {
    SStringParser parser("a,");
    // Sets the comma as separator first; if Reset kept it, the next token would be "a" and not
    // "a,".
    parser.Split(",");
    parser.Reset();
    EXPECT_EQ(parser.GetCount(), 0);
    SString token("stale");
    // After a reset there are no separators: one token, then nothing.
    EXPECT_EQ(parser.NextToken(token), 1);
    EXPECT_STREQ(token.GetText(), "a,");
    EXPECT_EQ(parser.NextToken(token), 0);
    EXPECT_STREQ(token.GetText(), "");
    EXPECT_EQ(parser.NextToken(token), 0);
}

// Leading blanks are skipped and reading stops at the first character that is no digit, so "12abc"
// gives 12 and "0x1F" gives 0. Values beyond 32 bits are held at the int limits, while GetInt64
// returns them whole. An index outside the tokens gives 0, the same as a text without digits.
TEST(SStringParserTokens, Numbers) {
    SStringParser parser("12abc, -7,0x1F,x,9000000000,-9000000000,+5");
    ASSERT_EQ(parser.Split(","), 7);
    const struct {
        int index;
        int value;
        int64_t value64;
    } cases[] = {
        {0, 12, 12},
        {1, -7, -7},
        {2, 0, 0},
        {3, 0, 0},
        {4, INT32_MAX, 9000000000},
        {5, INT32_MIN, -9000000000},
        {6, 5, 5},
        {7, 0, 0},
        {-1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(parser.GetInt(c.index), c.value);
        EXPECT_EQ(parser.GetInt64(c.index), c.value64);
    }
    EXPECT_EQ(parser.GetToken(7).GetLength(), 0);
}

TEST(SStringParserSplit, LongTextSplitsAndJoinsBack) {
    std::string text;
    for (int i = 0; i < 50000; i++)
        text += "line " + std::to_string(i) + "\n";
    SStringParser parser{SString(text)};
    // The text ends with a line break, so 50000 lines give one more, empty token. That token is
    // what brings the last line break back when the lines are joined.
    ASSERT_EQ(parser.Split("\n"), 50001);
    EXPECT_STREQ(parser.GetToken(49999).GetText(), "line 49999");
    SString joined = parser.GetTokens().JoinLines();
    EXPECT_EQ(std::string(joined.GetText()), text);
}

} // namespace
