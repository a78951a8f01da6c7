/*
 * Checks how SString text moves between CP1252 bytes, UTF-8 and UTF-16, and how accents, JSON
 * escapes and quotes are handled. Most tests walk a table, build a fresh SString for each row,
 * convert it and compare the result through Text, which keeps zero bytes. Some also pin the
 * buffer: length plus terminator is rounded up to a power of two, at least 8, except after
 * EscapeJson, which leaves an exact fit.
 */
#include "core/text/SString.h"

#include <gtest/gtest.h>

#include <string>

#include "common/StringText.h"
#include "platform/CodePage.h"

namespace {

// The index equals the byte value, so substr(0xC0) is the accented range and substr(1) is
// everything but the zero byte.
std::string AllBytes() {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

// Both sides are std::string so that a row can hold a zero byte, given with an explicit length.
struct Conversion {
    std::string from;
    std::string to;
};

TEST(SStringEncoding, ToUtf8ConvertsEveryByte) {
    // 0x80 is the euro sign, U+20AC, and grows to three bytes. 0x81 has no character in CP1252 and
    // passes through as U+0081, which is C2 81.
    const Conversion cases[] = {
        {"\x80\x41", "\xE2\x82\xAC\x41"},
        {"\xE5", "\xC3\xA5"},
        {"\xD8", "\xC3\x98"},
        {"\xF8", "\xC3\xB8"},
        {"\x96", "\xE2\x80\x93"},
        {"\x8A\x9F", "\xC5\xA0\xC5\xB8"},
        {"\x81", "\xC2\x81"},
        {"plain text", "plain text"},
        {"a long ASCII lead-in \xE9 then more", "a long ASCII lead-in \xC3\xA9 then more"},
        {std::string("\0\xE9", 2), std::string("\0\xC3\xA9", 3)},
    };
    for (const Conversion& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.from));
        SString s(test.from);
        // GetUtf8 returns a converted copy. The source is compared right after it, before ToUtf8
        // changes s in place.
        EXPECT_EQ(Text(s.GetUtf8()), test.to);
        EXPECT_EQ(Text(s), test.from);
        EXPECT_EQ(Text(s.ToUtf8()), test.to);
    }
}

TEST(SStringEncoding, FromUtf8ConvertsEveryCharacterOf1252) {
    // U+1F600 has no CP1252 byte, so it is dropped and the result is empty, unlike FromWide, which
    // puts a question mark.
    const Conversion cases[] = {
        {"\xC3\xA9", "\xE9"},     {"\xC3\xA5", "\xE5"},
        {"\xE2\x80\x99", "\x92"}, {"\xE2\x80\x93", "\x96"},
        {"\xC2\x81", "\x81"},     {"x\xC3\xA9y\xE2\x82\xAC", "x\xE9y\x80"},
        {"\xF0\x9F\x98\x80", ""}, {"plain text", "plain text"},
    };
    for (const Conversion& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.from));
        SString s(test.from);
        EXPECT_EQ(Text(s.FromUtf8()), test.to);
    }
}

// 0x41 and 0x42 are A and B: the byte that breaks a sequence is kept.
TEST(SStringEncoding, FromUtf8DropsOnlyTheMalformedBytes) {
    // In E2 80 41 the first two bytes begin a three-byte sequence that 41 cannot continue, so they
    // go and A stays. C0 AF is an overlong form, ED A0 80 encodes a surrogate, and a lone C3 at
    // the end is cut short.
    const Conversion cases[] = {
        {"\xC2\x41", "A"},     {"\xE2\x41\x42", "AB"},    {"\xE2\x80\x41", "A"}, {"\x80\x41", "A"},
        {"\xC0\xAF\x41", "A"}, {"\xED\xA0\x80\x41", "A"}, {"\x41\xC3", "A"},
    };
    for (const Conversion& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.from));
        SString s(test.from);
        EXPECT_EQ(Text(s.FromUtf8()), test.to);
    }
}

TEST(SStringEncoding, EveryByteRoundTrips) {
    SString utf8(AllBytes());
    utf8.ToUtf8();
    EXPECT_EQ(Text(utf8.FromUtf8()), AllBytes());

    std::u16string wide;
    // FromWide reads up to a zero, so the wide text starts at byte 1 and the expected text leaves
    // out byte 0.
    for (int byte = 1; byte < 256; ++byte)
        wide += Cp1252ToUnicode(static_cast<unsigned char>(byte));
    SString s;
    EXPECT_EQ(Text(s.FromWide(wide.c_str())), AllBytes().substr(1));
}

TEST(SStringEncoding, ConversionsKeepTheCapacityRule) {
    struct Case {
        const char* name;
        std::string text;
        bool toUtf8;
        int capacity;
    };
    // Seven bytes plus terminator fill 8. With the accent doubled it is 8 + 1 = 9, hence 16.
    // Twenty euro signs need 60 + 1, hence 64, and ten bytes shrinking to five need 6, hence 8.
    const Case cases[] = {
        {"grows into the next class", "abcdef\xE9", true, 16},
        {"grows within its class", "caf\xE9", true, 8},
        {"grows by several classes", std::string(20, '\x80'), true, 64},
        {"shrinks into a smaller class", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false, 8},
        {"shrinks within its class", "\xC3\xA9\xC3\xA9", false, 8},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SString s(test.text);
        if (test.toUtf8)
            s.ToUtf8();
        else
            s.FromUtf8();
        EXPECT_EQ(s.GetCapacity(), test.capacity);
        EXPECT_EQ(s.GetBuffer()[s.GetLength()], '\0');
    }
}

TEST(SStringEncoding, ConversionWithinTheCapacityClassKeepsTheBuffer) {
    SString s("caf\xE9");
    // Both forms, 4 and 5 bytes plus terminator, fit in 8, so neither direction may reallocate and
    // the pointer stays valid.
    const char* buffer = s.GetBuffer();
    s.ToUtf8();
    EXPECT_EQ(s.GetBuffer(), buffer);
    s.FromUtf8();
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_EQ(Text(s), "caf\xE9");
}

TEST(SStringEncoding, EmptyStringsStayAsTheyAre) {
    // A string without a buffer must not gain one through a conversion.
    SString none;
    none.ToUtf8();
    none.FromUtf8();
    none.EscapeJson();
    EXPECT_EQ(none.GetBuffer(), nullptr);
    EXPECT_EQ(none.GetCapacity(), 0);

    SString empty("");
    // An empty text keeps its capacity of 8 here; the exact fit would be 1.
    empty.EscapeJson();
    EXPECT_EQ(empty.GetCapacity(), 8);
    EXPECT_EQ(Text(empty.GetUtf8()), "");
}

TEST(SStringEncoding, FromWideGivesTheDefaultCharacterForMissingOnes) {
    struct Case {
        const char16_t* wide;
        std::string text;
    };
    const char16_t loneSurrogate[] = {u'a', 0xD800, u'b', 0};
    const Case cases[] = {
        {nullptr, ""},
        {u"", ""},
        {u"plain", "plain"},
        {u"\u00E9\u20AC\u2013", "\xE9\x80\x96"},
        {u"\u0100\U0001F600x", "??x"},
        {loneSurrogate, "a?b"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        // The old text shows that a null or empty argument replaces it, and still leaves a buffer.
        SString s("previous text");
        s.FromWide(test.wide);
        EXPECT_EQ(Text(s), test.text);
        EXPECT_NE(s.GetBuffer(), nullptr);
    }
}

TEST(SStringEncoding, RemoveAccentsMapsOnlyTheAccentedLetters) {
    SString upper(AllBytes().substr(0xC0));
    upper.RemoveAccents();
    // The literal is split because a hex escape takes every hex digit after it: \xC6 followed by C
    // would be read as one number.
    EXPECT_EQ(Text(upper), "AAAAAA\xC6"
                           "CEEEEIIII\xD0NOOOOO\xD7\xD8UUUUY\xDE\xDF"
                           "aaaaaa\xE6"
                           "ceeeeiiii\xF0nooooo\xF7\xF8uuuuy\xFEy");

    // Accented letters below 0xC0, such as 0x8A, stay as they are.
    SString rest(AllBytes().substr(0, 0xC0));
    rest.RemoveAccents();
    EXPECT_EQ(Text(rest), AllBytes().substr(0, 0xC0));

    SString danish("\xC6r\xF8");
    EXPECT_EQ(Text(danish.RemoveAccents()), "\xC6r\xF8");
}

TEST(SStringEncoding, EscapeJsonEscapesTheSevenBytes) {
    const Conversion cases[] = {
        {"a\tb\"c\\d", "a\\tb\\\"c\\\\d"},
        {"\b\t\n\f\r\"\\", "\\b\\t\\n\\f\\r\\\"\\\\"},
        {"\x01\x1F/\x7F\xE9", "\x01\x1F/\x7F\xE9"},
        {"nothing to escape", "nothing to escape"},
    };
    for (const Conversion& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.from));
        SString s(test.from);
        s.EscapeJson();
        EXPECT_EQ(Text(s), test.to);
        // Escaping sizes the buffer to length plus terminator, even where nothing was escaped.
        EXPECT_EQ(s.GetCapacity(), s.GetLength() + 1);
    }
}

TEST(SStringEncoding, NextResizeAfterEscapeJsonRestoresTheCapacityClass) {
    // Eight bytes gain two backslashes, so 10 + 1 = 11. Appending one more needs 12, which rounds
    // up to 16.
    SString s("\"quoted\"");
    s.EscapeJson();
    ASSERT_EQ(s.GetCapacity(), 11);
    s.Append("!");
    EXPECT_EQ(Text(s), "\\\"quoted\\\"!");
    EXPECT_EQ(s.GetCapacity(), 16);
}

struct QuoteCase {
    std::string text;
    bool changed;
    std::string result;
};

TEST(SStringEncoding, QuoteDoublesQuotesUnlessAlreadyQuoted) {
    // Text counts as quoted only if each quote inside the outer pair is doubled. The row with a
    // lone quote between a and b fails that, so all three quotes are doubled and a new pair is put
    // around them.
    const QuoteCase cases[] = {
        {"a\"b", true, "\"a\"\"b\""},
        {"\"x\"", false, "\"x\""},
        {"\"a\"\"b\"", false, "\"a\"\"b\""},
        {"\"", true, "\"\"\"\""},
        {"", true, "\"\""},
        {"\"\"", false, "\"\""},
        {"\"a\"b\"", true, "\"\"\"a\"\"b\"\"\""},
        {"\"a\"\"", true, "\"\"\"a\"\"\"\"\""},
        {"plain", true, "\"plain\""},
    };
    for (const QuoteCase& test : cases) {
        SCOPED_TRACE(test.text);
        SString s(test.text);
        EXPECT_EQ(s.Quote(), test.changed);
        EXPECT_EQ(Text(s), test.result);
        // Only changed rows can be undone to their input; text that was already quoted would lose
        // its own quotes.
        if (test.changed) {
            EXPECT_TRUE(s.UnquoteWith('"'));
            EXPECT_EQ(Text(s), test.text);
        }
    }
}

TEST(SStringEncoding, UnquoteWithOnlyTakesQuotedText) {
    struct Case {
        std::string text;
        char quote;
        bool changed;
        std::string result;
    };
    // A single quote character cannot be both ends, so it is refused. A refused text stays as it
    // was.
    const Case cases[] = {
        {"\"a\"\"b\"", '"', true, "a\"b"},  {"\"\"", '"', true, ""},
        {"\"\"\"\"", '"', true, "\""},      {"'it''s'", '\'', true, "it's"},
        {"ab", '"', false, "ab"},           {"\"a\"b\"", '"', false, "\"a\"b\""},
        {"\"a\"\"", '"', false, "\"a\"\""}, {"\"", '"', false, "\""},
        {"'x'", '"', false, "'x'"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        SString s(test.text);
        EXPECT_EQ(s.UnquoteWith(test.quote), test.changed);
        EXPECT_EQ(Text(s), test.result);
    }
}

} // namespace
