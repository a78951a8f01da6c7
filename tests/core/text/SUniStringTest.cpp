/*
 * Checks the UTF-16 string class and the wide formatting function that comes with it. Text enters
 * as 16-bit units, as Windows-1252 bytes or as UTF-8, and can go back out as UTF-8 in an 8-bit
 * string. The tests follow the capacity through growing and shrinking, then the conversions, the
 * cutting and replacing of parts, and numbers. The two helpers build a string from a wide literal
 * and turn a result into a standard string for comparing.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/text/SUniString.h"

namespace {

std::u16string Text(const SUniString& s) {
    // A string that was never set has a null buffer, which must not reach the std::u16string
    // constructor.
    return s.GetBuffer() ? std::u16string(s.GetBuffer(), size_t(s.GetLength())) : u"";
}

SUniString Wide(const char16_t* text) {
    SUniString s;
    s.Set(text);
    return s;
}

// Converting and joining must work without a buffer, as a new string is a valid empty one.
TEST(SUniStringStorage, NewStringHasNoBuffer) {
    SUniString s;
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 0);
    SString utf8 = s.ToUtf8();
    EXPECT_EQ(utf8.GetLength(), 0);
    EXPECT_EQ(Text(s.Concat(u"ab")), u"ab");
}

// Capacity counts units including the closing zero: 7 units fit in 8, and 8 units need 16. Setting
// a shorter text shrinks the buffer again, and null acts as an empty text.
TEST(SUniStringStorage, CapacityFollowsTheLengthBothWays) {
    SUniString s;
    const struct {
        const char16_t* text;
        int capacity;
    } steps[] = {{u"1234567", 8}, {u"12345678", 16}, {u"123", 8}, {u"", 8}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "capacity " << step.capacity);
        s.Set(step.text);
        EXPECT_EQ(Text(s), step.text);
        EXPECT_EQ(s.GetCapacity(), step.capacity);
        EXPECT_EQ(s.GetBuffer()[s.GetLength()], 0);
    }
    s.Set(nullptr);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 8);
}

TEST(SUniStringStorage, SetLengthKeepsTheFirstCharacters) {
    SUniString s = Wide(u"abcdefghij");
    s.SetLength(3, /*keep=*/true);
    EXPECT_EQ(Text(s), u"abc");
    EXPECT_EQ(s.GetCapacity(), 8);
    // A negative length is taken as 0.
    s.SetLength(-1, /*keep=*/true);
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(SUniStringStorage, CopiesOwnTheirText) {
    SUniString a = Wide(u"abc");
    SUniString b(a);
    SUniString c;
    c = a;
    a.Set(u"x");
    EXPECT_EQ(Text(b), u"abc");
    EXPECT_EQ(Text(c), u"abc");
    SUniString moved(std::move(b));
    EXPECT_EQ(Text(moved), u"abc");
    // Assigning from a string without a buffer still gives the target one, so its GetBuffer is not
    // null afterwards.
    c.Assign(SUniString());
    EXPECT_NE(c.GetBuffer(), nullptr);
    EXPECT_EQ(c.GetLength(), 0);
}

// Byte 0x80 is the euro sign in this code page and becomes U+20AC. Byte 0x81 has no character
// there and passes through as U+0081.
TEST(SUniStringConvert, FromCp1252OneCharacterPerByte) {
    SUniString s("\xE9\x80 a\x81");
    EXPECT_EQ(Text(s), u"\u00e9\u20ac a\u0081");
}

// The four-byte sequence lies beyond 16 bits, so it turns into two units, a surrogate pair, and
// must come back as the same four bytes.
TEST(SUniStringConvert, Utf8BothWays) {
    const struct {
        const char* utf8;
        const char16_t* units;
    } cases[] = {{"\xC3\xA9", u"\u00e9"},
                 {"a\xE2\x82\xAC", u"a\u20ac"},
                 {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
                 {"plain", u"plain"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        SUniString s;
        s.SetUtf8(c.utf8);
        EXPECT_EQ(Text(s), c.units);
        EXPECT_STREQ(s.ToUtf8().GetBuffer(), c.utf8);
    }
}

TEST(SUniStringConvert, Utf8EdgeCases) {
    SUniString s = Wide(u"old text");
    s.SetUtf8("");
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetCapacity(), 8);
    // A byte that cannot occur in UTF-8 becomes one U+FFFD, and reading goes on with the "b"
    // behind it.
    s.SetUtf8("a\xFF"
              "b");
    EXPECT_EQ(Text(s), u"a\ufffdb");

    // The last character takes two bytes but one unit, so 1002 bytes give a length of 1001. A
    // length taken from the byte count would be one too many.
    std::string big(1000, 'x');
    big += "\xC3\xA9";
    s.SetUtf8(big.c_str());
    EXPECT_EQ(s.GetLength(), 1001);
    EXPECT_EQ(s.GetCapacity(), 1024);
    SString back = s.ToUtf8();
    EXPECT_EQ(std::string(back.GetBuffer(), size_t(back.GetLength())), big);
    EXPECT_EQ(back.GetCapacity(), 1024);
}

// A negative count gives an empty Left, while a negative start makes Mid return the whole text.
TEST(SUniStringParts, LeftAndMid) {
    SUniString abc = Wide(u"abc");
    const struct {
        SUniString part;
        const char16_t* expected;
    } cases[] = {{abc.Left(0), u""},     {abc.Left(-2), u""}, {abc.Left(2), u"ab"},
                 {abc.Left(10), u"abc"}, {abc.Mid(3), u""},   {abc.Mid(-1), u"abc"},
                 {abc.Mid(1), u"bc"},    {abc.Mid(9), u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expected, c.expected + std::u16string(c.expected).size()));
        EXPECT_EQ(Text(c.part), c.expected);
    }
}

// A start equal to the length appends, one beyond it changes nothing, and a negative one becomes 0
// with the count kept. A count of -1, or one that is too large, reaches to the end.
TEST(SUniStringParts, Replace) {
    const struct {
        const char16_t* text;
        int start, count;
        const char16_t* expected;
    } cases[] = {{u"XY", 1, 3, u"aXYef"},  {u"XYZW", 1, 1, u"aXYZWcdef"},
                 {u"", 2, -1, u"ab"},      {u"gh", 6, 0, u"abcdefgh"},
                 {u"gh", 7, 0, u"abcdef"}, {u"X", -4, 1, u"Xbcdef"},
                 {u"X", 4, 10, u"abcdX"},  {u"0123456789", 0, 0, u"0123456789abcdef"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.count);
        SUniString s = Wide(u"abcdef");
        EXPECT_EQ(&s.Replace(c.text, c.start, c.count), &s);
        EXPECT_EQ(Text(s), c.expected);
        EXPECT_EQ(s.GetBuffer()[s.GetLength()], 0);
    }
}

// The source lies in the buffer that is being changed. The "a" gives way to "cdef", and 9 units
// with the zero need a capacity of 16.
TEST(SUniStringParts, ReplaceWithItsOwnText) {
    SUniString s = Wide(u"abcdef");
    s.Replace(s.GetBuffer() + 2, 0, 1);
    EXPECT_EQ(Text(s), u"cdefbcdef");
    EXPECT_EQ(s.GetCapacity(), 16);
}

TEST(SUniStringParts, ConcatLeavesTheStringUnchanged) {
    SUniString s = Wide(u"abcd");
    SUniString joined = s.Concat(u"efgh");
    EXPECT_EQ(Text(joined), u"abcdefgh");
    EXPECT_EQ(joined.GetCapacity(), 16);
    EXPECT_EQ(Text(s), u"abcd");
}

TEST(SUniStringNumbers, FromInt) {
    // The smallest int has no positive counterpart, so negating it as an int would overflow.
    EXPECT_EQ(Text(SUniString::FromInt(INT_MIN)), u"-2147483648");
    EXPECT_EQ(Text(SUniString::FromInt(0)), u"0");
    EXPECT_EQ(Text(SUniString::FromInt(42)), u"42");
}

// Trailing zeros go, but one digit stays after the point, so 1e-7 ends as "0.0". The size limit
// applies to the "%f" text before that trimming: 17 digits, the point and 6 decimals make 24 and
// fit, a minus sign makes 25 and gives an empty text.
TEST(SUniStringNumbers, SetFloat) {
    const struct {
        float value;
        const char16_t* expected;
    } cases[] = {{1.5f, u"1.5"},
                 {2.0f, u"2.0"},
                 {0.125f, u"0.125"},
                 {-3.0f, u"-3.0"},
                 {1e-7f, u"0.0"},
                 {72057594037927936.0f, u"72057594037927936.0"}, // 24 characters as "%f"
                 {-72057594037927936.0f, u""},                   // 25
                 {1e20f, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Old text shows that a value that does not fit clears the string and does not leave it as
        // it was.
        SUniString s = Wide(u"previous");
        EXPECT_EQ(Text(s.SetFloat(c.value)), c.expected);
    }
}

TEST(FormatWide, FormatsLikeSwprintf) {
    char16_t buffer[64];
    const char16_t* wideNull = nullptr;
    // The result counts units without the closing zero. 2.25 is a tie and rounds to the even
    // digit, 2.2.
    EXPECT_EQ(FormatWide(buffer, 64, u"%d|%5.1f|%x", -42, 2.25, 255), 12);
    EXPECT_EQ(std::u16string(buffer), u"-42|  2.2|ff");
    // As on Windows, %s is wide text in a wide format and %S 8-bit text.
    EXPECT_EQ(FormatWide(buffer, 64, u"%s|%S|%hs|%ls|%s", u"\u4e2d\u00e9", "\xE9\x80", "a", u"b",
                         wideNull),
              16);
    EXPECT_EQ(std::u16string(buffer), u"\u4e2d\u00e9|\u00e9\u20ac|a|b|(null)");
    EXPECT_EQ(FormatWide(buffer, 64, u"%c%C", u'\u4e2d', 'x'), 2);
    EXPECT_EQ(std::u16string(buffer), u"\u4e2dx");
    // An unknown conversion such as %y is copied as it stands and counts towards the length.
    EXPECT_EQ(FormatWide(buffer, 64, u"\u2264 %d %y", 5), 6);
    EXPECT_EQ(std::u16string(buffer), u"\u2264 5 %y");
}

// The size includes the closing zero, so 4 units hold three digits. A longer text returns -1 and
// leaves an empty string, not a cut one. No room, no buffer or no format gives -1 as well.
TEST(FormatWide, FailsWhenTheTextDoesNotFit) {
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(FormatWide(buffer, 4, u"%d", 123), 3);
    EXPECT_EQ(std::u16string(buffer), u"123");
    EXPECT_EQ(FormatWide(buffer, 4, u"%d", 1234), -1);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(FormatWide(buffer, 0, u"%d", 1), -1);
    EXPECT_EQ(FormatWide(nullptr, 4, u"%d", 1), -1);
    EXPECT_EQ(FormatWide(buffer, 4, nullptr), -1);
}

} // namespace
