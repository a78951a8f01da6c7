/*
 * Pins down the behaviour of the 8-bit string class: how its buffer grows and shrinks, how edits
 * treat positions out of range, and how searching, trimming, case changes and comparison work.
 * Most tests run a table of inputs against a fresh string, so one row cannot affect the next.
 * Capacity is checked along with the text because it should follow from the length alone, with a
 * few stated exceptions. The comparison tests also use random texts, checked against a plain
 * byte-by-byte reference. The last test covers the shared list of tracked strings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/text/CharOrder.h"
#include "core/text/SString.h"
#include "core/text/STextState.h"

namespace {

// A new string owns no memory and appending nothing keeps it so, which means GetBuffer can return
// null. Assigning a null pointer is different: it makes an empty text with a real buffer of 8
// bytes.
TEST(SStringStorage, DefaultHasNoBuffer) {
    SString s;
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_EQ(s.GetFirstChar(), 0);
    s.Append("");
    EXPECT_EQ(s.GetBuffer(), nullptr);
    s = static_cast<const char*>(nullptr);
    ASSERT_NE(s.GetBuffer(), nullptr);
    EXPECT_STREQ(s.GetBuffer(), "");
    EXPECT_EQ(s.GetCapacity(), 8);
}

// The capacity includes the closing zero: 7 characters need 8 bytes and fit in 8, while 8
// characters need 9 and move to 16.
TEST(SStringStorage, CapacityIsPowerOfTwoAboveLength) {
    const struct {
        int length, capacity;
    } cases[] = {{0, 8}, {7, 8}, {8, 16}, {15, 16}, {16, 32}, {31, 32}, {32, 64}, {1000, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        SString s(std::string(size_t(c.length), 'x'));
        EXPECT_EQ(s.GetLength(), c.length);
        EXPECT_EQ(s.GetCapacity(), c.capacity);
        EXPECT_EQ(s.GetBuffer()[c.length], 0);
    }
}

// Deleting 9 of 16 characters leaves 7, which need 8 bytes with the zero, so the buffer drops from
// 32 to 8.
TEST(SStringStorage, ShrinksWithItsCapacityClass) {
    SString s("0123456789abcdef");
    EXPECT_EQ(s.GetCapacity(), 32);
    EXPECT_EQ(s.Delete(0, 9), 9);
    EXPECT_STREQ(s.GetBuffer(), "9abcdef");
    EXPECT_EQ(s.GetCapacity(), 8);
}

// Writing a zero inside the text shortens it but leaves the buffer at 32 bytes. The next append
// picks the capacity for the new length of 4, so it falls to 8.
TEST(SStringStorage, CutsWithoutResizing) {
    SString s("0123456789abcdef");
    s.SetAt(3, 0);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.GetCapacity(), 32);
    s.SetAt(5, 'x'); // beyond the length: ignored
    EXPECT_STREQ(s.GetBuffer(), "012");
    s.Append("!");
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_STREQ(s.GetBuffer(), "012!");
}

// Appends grow the buffer in place where they can; the capacity must still be
// the class of the length after every one, whatever the buffer held before.
TEST(SStringStorage, AppendsKeepTheCapacityClass) {
    const struct {
        const char* name;
        void (*prepare)(SString&);
    } cases[] = {
        {"no buffer", [](SString&) {}},
        {"empty", [](SString& s) { s = ""; }},
        // A buffer of exactly length + 1 bytes.
        {"escaped", [](SString& s) { s.SetN("a\"b", -1).EscapeJson(); }},
        // Cut without a resize: 2 bytes in a 32-byte buffer.
        {"cut", [](SString& s) { s.SetN("0123456789abcdefghij", -1).SetAt(2, 0); }},
        // Cut next to a class edge: one byte more is in the buffer's class (15
        // of 32, 7 of 16) or still in the class below (14 of 32, 6 of 16).
        {"cut to 15 of 32", [](SString& s) { s.SetN("0123456789abcdefghij", -1).SetAt(15, 0); }},
        {"cut to 14 of 32", [](SString& s) { s.SetN("0123456789abcdefghij", -1).SetAt(14, 0); }},
        {"cut to 7 of 16", [](SString& s) { s.SetN("0123456789ab", -1).SetAt(7, 0); }},
        {"cut to 6 of 16", [](SString& s) { s.SetN("0123456789ab", -1).SetAt(6, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SString s;
        c.prepare(s);
        std::string expected = s.GetText();
        // Each three steps add 1, 16 and 0 characters, so the text passes 1700 characters and
        // crosses every class up to 2048. The empty piece checks that an append of nothing leaves
        // the capacity right as well.
        for (int i = 0; i < 300; i++) {
            const char* piece = i % 3 == 0 ? "x" : i % 3 == 1 ? "0123456789abcdef" : "";
            s.Append(piece);
            expected += piece;
            ASSERT_EQ(s.GetLength(), int(expected.size()));
            ASSERT_EQ(s.GetCapacity(), SString::CapacityFor(s.GetLength())) << i;
            ASSERT_STREQ(s.GetBuffer(), expected.c_str());
        }
        // The overload that takes a string has to keep the same rule as the one for plain text.
        s.Append(SString("tail"));
        EXPECT_EQ(s.GetCapacity(), SString::CapacityFor(s.GetLength()));
    }
}

// Each round turns a length n into 2n - 1: 7, 13, 25, 49 and so on up to 385. Every one of these
// falls in a new capacity class, so the buffer has to change size in each round while the source
// still points into it.
TEST(SStringStorage, AppendsOfItsOwnTextSurviveTheBufferMoving) {
    SString s("0123456");
    for (int round = 0; round < 6; round++) {
        std::string expected = std::string(s.GetText()) + (s.GetText() + 1);
        s.Append(s.GetBuffer() + 1); // from inside the buffer that the append may move
        EXPECT_STREQ(s.GetBuffer(), expected.c_str());
        EXPECT_EQ(s.GetCapacity(), SString::CapacityFor(s.GetLength()));
    }
}

// Tags belong to the object, not to its text. Copy construction, plain assignment and moving all
// leave them at 0; only Assign with textOnly set to false carries them over.
TEST(SStringStorage, TagTravelsOnlyWithFullAssign) {
    SString source("x");
    source.SetTag(0, 5);
    source.SetTag(1, 7);
    SString copy(source);
    EXPECT_EQ(copy.GetTag(0), 0);
    EXPECT_EQ(copy.GetTag(1), 0);
    copy = source;
    EXPECT_EQ(copy.GetTag(0), 0);
    copy.Assign(source, /*textOnly=*/false);
    EXPECT_EQ(copy.GetTag(0), 5);
    EXPECT_EQ(copy.GetTag(1), 7);
    SString moved(std::move(copy));
    EXPECT_EQ(moved.GetTag(0), 0);
}

// The source pointer lies inside the text being edited, so shifting bytes before the source is
// saved would corrupt it. In the last step "fg" replaces the "a" in front of it, giving
// "fgbcdefg".
TEST(SStringStorage, SelfReferencesAreCopiedFirst) {
    SString s("abcdefg");
    s.Append(s);
    EXPECT_STREQ(s.GetBuffer(), "abcdefgabcdefg");
    s.Insert(s.GetBuffer() + 7, 0);
    EXPECT_STREQ(s.GetBuffer(), "abcdefgabcdefgabcdefg");
    s = s.GetBuffer() + 14;
    EXPECT_STREQ(s.GetBuffer(), "abcdefg");
    s.ReplaceRange(s.GetBuffer() + 5, 0, 1);
    EXPECT_STREQ(s.GetBuffer(), "fgbcdefg");
}

TEST(SStringAssign, SetNAndSetChar) {
    SString s;
    // A count of -1 means up to the closing zero. A null text gives an empty string, whatever the
    // count.
    s.SetN("abcdef", 3);
    EXPECT_STREQ(s.GetBuffer(), "abc");
    s.SetN("abcdef", -1);
    EXPECT_STREQ(s.GetBuffer(), "abcdef");
    s.SetN(nullptr, 4);
    EXPECT_STREQ(s.GetBuffer(), "");
    s.SetChar('q');
    EXPECT_STREQ(s.GetBuffer(), "q");
    s.SetChar(0);
    EXPECT_EQ(s.GetLength(), 0);
    SString cut("abc");
    cut.SetAt(1, 0);
    SString text;
    // The source still has "c" in its buffer behind the cut; only its length of 1 may be copied.
    text.AssignText(cut);
    EXPECT_STREQ(text.GetBuffer(), "a");
    EXPECT_STREQ((SString("ab") + "cd" + SString("ef")).GetBuffer(), "abcdef");
    EXPECT_STREQ(("x" + SString()).GetBuffer(), "x");
}

// An index equal to the length appends and so does -1, but an index beyond the length changes
// nothing.
TEST(SStringEdit, InsertAndInsertChars) {
    const struct {
        const char* text;
        int index;
        const char* expected;
    } inserts[] = {
        {"x", 3, "abcx"},   {"x", 4, "abc"}, {"x", -1, "abcx"},
        {"xy", 0, "xyabc"}, {"", 1, "abc"},  {"x", 1, "axbc"},
    };
    for (const auto& c : inserts) {
        SCOPED_TRACE(c.index);
        SString s("abc");
        s.Insert(c.text, c.index);
        EXPECT_STREQ(s.GetBuffer(), c.expected);
    }
    SString s("abc");
    s.InsertChars('-', 1, 3);
    EXPECT_STREQ(s.GetBuffer(), "a---bc");
    // Neither a count of 0 nor index 7 in a text of 6 characters has an effect; -1 then adds at
    // the end.
    s.InsertChars('-', 1, 0);
    s.InsertChars('-', 7, 2);
    s.InsertChars('!', -1, 2);
    EXPECT_STREQ(s.GetBuffer(), "a---bc!!");
}

// A negative start becomes 0 and the count is kept, so (-3, 2) removes "ab" and not nothing. A
// count of -1 runs to the end, and the result is the number really removed: 2 for (4, 10).
TEST(SStringEdit, Delete) {
    const struct {
        int start, count, removed;
        const char* expected;
    } cases[] = {
        {2, -1, 4, "ab"},   {6, 1, 0, "abcdef"}, {-3, 2, 2, "cdef"},
        {4, 10, 2, "abcd"}, {1, 0, 0, "abcdef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        SString s("abcdef");
        EXPECT_EQ(s.Delete(c.start, c.count), c.removed);
        EXPECT_STREQ(s.GetBuffer(), c.expected);
    }
}

// The end is exclusive, so equal positions insert and an end before the start changes nothing. An
// end of -1 means the end of the text, and positions too far out are pulled in. Unlike Insert, a
// start equal to the length of "abc" adds nothing.
TEST(SStringEdit, ReplaceRange) {
    const struct {
        const char* source;
        const char* text;
        int start, end;
        const char* expected;
    } cases[] = {
        {"abc", "XY", 1, 2, "aXYc"}, {"abc", "XY", 3, 4, "abc"}, {"abc", "XY", 1, 1, "aXYbc"},
        {"abc", "XY", 2, 1, "abc"},  {"abc", "X", 0, -1, "X"},   {"abcdef", "", 1, 5, "af"},
        {"", "XY", -1, -1, "XY"},    {"abc", "XY", -4, 9, "XY"}, {"abcdef", "X", 1, 4, "aXef"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.start << " " << c.end);
        SString s(c.source);
        s.ReplaceRange(c.text, c.start, c.end);
        EXPECT_STREQ(s.GetText(), c.expected);
    }
}

TEST(SStringEdit, ReplaceCharCountsEveryOccurrence) {
    SString s("banana");
    // The first zero written ends the text, so "banana" reads as "b", yet all three places are
    // counted.
    EXPECT_EQ(s.ReplaceChar('a', 0), 3);
    EXPECT_STREQ(s.GetBuffer(), "b");
    SString t("banana");
    EXPECT_EQ(t.ReplaceChar('a', 'o'), 3);
    EXPECT_STREQ(t.GetBuffer(), "bonono");
    EXPECT_EQ(t.ReplaceChar('z', 'o'), 0);
}

// The search goes on behind the inserted text; otherwise replacing "a" with "aa" would find its
// own output again. With whole words, "ids" is left alone but "id_x" becomes "key_x", because an
// underscore does not belong to a word here. An empty search text matches nothing.
TEST(SStringEdit, Replace) {
    const struct {
        const char* source;
        const char* find;
        const char* with;
        bool wholeWord;
        int count;
        const char* expected;
    } cases[] = {
        {"aXa", "a", "aa", false, 2, "aaXaa"},
        {"id ids id_x", "id", "key", true, 2, "key ids key_x"},
        {"aaa", "a", "", false, 3, ""},
        {"abc", "", "x", false, 0, "abc"},
        {"", "a", "x", false, 0, ""},
        {"one two one", "one", "three", false, 2, "three two three"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        SString s(c.source);
        EXPECT_EQ(s.Replace(c.find, c.with, c.wholeWord), c.count);
        EXPECT_STREQ(s.GetText(), c.expected);
    }
}

// Mid takes a start and a count, GetRange a start and an exclusive end. Both pull positions into
// the text: Mid(-3, 2) is "ab" and GetRange(-1, -1) is everything.
TEST(SStringSub, Ranges) {
    SString s("abcdef");
    const struct {
        SString result;
        const char* expected;
    } cases[] = {
        {s.Mid(-3, 2), "ab"},
        {s.Mid(4, 10), "ef"},
        {s.Mid(6, 1), ""},
        {s.Mid(2, 0), ""},
        {s.Mid(2), "cdef"},
        {s.Left(2), "ab"},
        {s.Left(9), "abcdef"},
        {s.Left(-1), ""},
        {s.Right(2), "ef"},
        {s.Right(9), "abcdef"},
        {s.Right(0), ""},
        {s.GetRange(1, 3), "bc"},
        {s.GetRange(-1, -1), "abcdef"},
        {s.GetRange(3, 3), ""},
        {s.GetRange(6, 9), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Even an empty part has a buffer, unlike a new string, so its GetBuffer can be used
        // directly.
        ASSERT_NE(c.result.GetBuffer(), nullptr);
        EXPECT_STREQ(c.result.GetBuffer(), c.expected);
    }
    EXPECT_EQ(s.Mid(6, 1).GetCapacity(), 8);
}

// All three look for the first occurrence. They part ways when the character is absent: UpToChar
// then returns the whole text, the other two an empty one.
TEST(SStringSub, AroundACharacter) {
    SString s("key=value=x");
    EXPECT_STREQ(s.UpToChar('=').GetText(), "key");
    EXPECT_STREQ(s.BeforeChar('=').GetText(), "key");
    EXPECT_STREQ(s.AfterChar('=').GetText(), "value=x");
    EXPECT_STREQ(s.UpToChar('#').GetText(), "key=value=x");
    EXPECT_STREQ(s.BeforeChar('#').GetText(), "");
    EXPECT_STREQ(s.AfterChar('#').GetText(), "");
}

// Up to 16 characters stay as they are. The dots come on top of that limit, so a text of 17
// characters becomes one of 19.
TEST(SStringSub, AbbreviateAndValueOrZero) {
    EXPECT_STREQ(SString("0123456789abcdef").Abbreviate().GetText(), "0123456789abcdef");
    SString abbreviated = SString("0123456789abcdefg").Abbreviate();
    EXPECT_STREQ(abbreviated.GetText(), "0123456789abcdef...");
    EXPECT_EQ(abbreviated.GetLength(), 19);
    EXPECT_STREQ(SString("").ValueOrZero().GetText(), "0");
    EXPECT_STREQ(SString().ValueOrZero().GetText(), "0");
    EXPECT_STREQ(SString("12").ValueOrZero().GetText(), "12");
}

// A negative start searches from the beginning; a start at the length finds nothing.
TEST(SStringSearch, FindChar) {
    SString s("a.b.c");
    EXPECT_EQ(s.FindChar('.'), 1);
    EXPECT_EQ(s.FindChar('.', 2), 3);
    EXPECT_EQ(s.FindChar('.', -5), 1);
    EXPECT_EQ(s.FindChar('.', 5), -1);
    EXPECT_EQ(s.FindChar('z'), -1);
    EXPECT_EQ(SString().FindChar('a', -1), -1);
}

// The count limits the window that must hold the entire match: from 1 with 4 characters, the "abc"
// at 3 does not fit, with 5 it does. The whole word rule applies only on a side where the needle
// itself has a word character, so "(x" is found right after "a". Characters outside the window
// still count as neighbours, which is why "aa" at 1 in "aaa aa" is refused.
TEST(SStringSearch, FindWithWholeWordRule) {
    const struct {
        const char* text;
        const char* needle;
        int start, count;
        bool wholeWord;
        int expected;
    } cases[] = {
        {"ids id", "id", 0, -1, true, 4},   {"id_x id", "id", 0, -1, true, 0},
        {"a(x", "(x", 0, -1, true, 1},      {"xid", "id", 0, -1, true, -1},
        {"xid", "id", 0, -1, false, 1},     {"abcabc", "abc", 1, -1, false, 3},
        {"abcabc", "abc", 1, 4, false, -1}, {"abcabc", "abc", 1, 5, false, 3},
        {"abc", "", 0, -1, false, -1},      {"abc", "abc", 3, -1, false, -1},
        {"ab", "abc", 0, -1, false, -1},    {"x.y", "x.", 0, -1, true, 0},
        {"aaa aa", "aa", 0, -1, true, 4},   {"aaa aa", "aa", 1, 4, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.needle);
        EXPECT_EQ(SString(c.text).Find(c.needle, c.start, c.count, c.wholeWord), c.expected);
    }
}

// The whole word rule is stricter here than in Find: "(x" after "a" is refused and the one at 4 is
// found. With returnEnd the result is the position behind the match, 4 + 2 = 6.
TEST(SStringSearch, FindNoCase) {
    const struct {
        const char* text;
        const char* needle;
        bool returnEnd, wholeWord;
        int expected;
    } cases[] = {
        {"xab ab", "ab", false, true, 4},  {"xab ab", "ab", true, true, 6},
        {"xAB", "ab", false, false, 1},    {"a(x (x", "(x", false, true, 4},
        {"ABC", "abcd", false, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " / " << c.needle);
        EXPECT_EQ(SString(c.text).FindNoCase(c.needle, 0, -1, c.returnEnd, c.wholeWord),
                  c.expected);
    }
}

// The whole text is searched for the first character before the second is tried, so the backslash
// at 3 wins over the slash at 5. Callers who want the last of several characters cannot rely on
// this. A start equal to the length, 7 here, finds nothing.
TEST(SStringSearch, ReverseFindCharsPrefersArgumentOrder) {
    SString path("a/b\\c/d");
    EXPECT_EQ(path.ReverseFindChars(-1, {'\\', '/'}), 3);
    EXPECT_EQ(path.ReverseFindChars(-1, {'/', '\\'}), 5);
    EXPECT_EQ(path.ReverseFindChars(2, {'\\', '/'}), 1);
    EXPECT_EQ(path.ReverseFindChars(-1, {'#'}), -1);
    EXPECT_EQ(path.ReverseFindChars(7, {'/'}), -1);
    EXPECT_EQ(SString("").ReverseFindChars(-1, {'/'}), -1);
}

// A count of -1 trims blanks and returns how many went. Tabs go too unless spacesOnly is set.
// Without lineBreaksToo the final "\n" stops the trim at once, so the space before it stays.
TEST(SStringTrim, Blanks) {
    const struct {
        const char* text;
        bool left, spacesOnly, lineBreaksToo;
        int removed;
        const char* expected;
    } cases[] = {
        {"\t  x", true, false, false, 3, "x"},   {"\t  x", true, true, false, 0, "\t  x"},
        {"x \r\n", false, false, true, 3, "x"},  {"x \r\n", false, false, false, 0, "x \r\n"},
        {"x \t ", false, false, false, 3, "x"},  {"   ", true, false, false, 3, ""},
        {"  x  ", false, true, false, 2, "  x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SString s(c.text);
        int removed = c.left ? s.TrimLeft(-1, c.spacesOnly, c.lineBreaksToo)
                             : s.TrimRight(-1, c.spacesOnly, c.lineBreaksToo);
        EXPECT_EQ(removed, c.removed);
        EXPECT_STREQ(s.GetText(), c.expected);
    }
}

// A count of 0 or more cuts that many characters whatever they are, and the result is then 0, not
// the number cut.
TEST(SStringTrim, Counts) {
    SString s("abcdef");
    EXPECT_EQ(s.TrimLeft(2), 0);
    EXPECT_STREQ(s.GetText(), "cdef");
    EXPECT_EQ(s.TrimRight(1), 0);
    EXPECT_STREQ(s.GetText(), "cde");
    s.TrimLeft(0);
    EXPECT_STREQ(s.GetText(), "cde");
    s.TrimLeft(3);
    EXPECT_STREQ(s.GetText(), "");
    EXPECT_EQ(s.GetCapacity(), 8);
}

// Accented letters move by 32, as 0xE9 to 0xC9, but some pairs are left out: 0xE6, 0xF0, 0xF8 and
// 0xFE keep their value in upper case.
TEST(SStringCase, ConvertsAsciiAndWesternLetters) {
    // The literal is split because a hex escape takes every hex digit that follows, and "abc"
    // would become part of it.
    SString upper("\xE9\xFF\xE6\xF0\xF7\xF8\xFE"
                  "abcZ");
    upper.MakeUpper();
    EXPECT_STREQ(upper.GetText(), "\xC9\xFF\xE6\xF0\xF7\xF8\xFE"
                                  "ABCZ");
    SString lower("\xC0\xC5\xC6\xC7\xD0\xD1\xD7\xD8\xDD\xDE\xDF"
                  "ABCz");
    lower.MakeLower();
    EXPECT_STREQ(lower.GetText(), "\xE0\xE5\xC6\xE7\xD0\xF1\xD7\xD8\xFD\xDE\xDF"
                                  "abcz");
    SString source("MiXeD");
    EXPECT_STREQ(source.Lower().GetText(), "mixed");
    EXPECT_STREQ(source.Upper().GetText(), "MIXED");
    EXPECT_STREQ(source.GetText(), "MiXeD");
}

// Punctuation sorts before digits and digits before letters, so "~" comes before "0" although its
// byte is larger. A text that is the beginning of the other comes first. Results are exactly -1, 0
// or 1.
TEST(SStringCompare, SystemOrder) {
    const struct {
        const char* a;
        const char* b;
        bool caseSensitive;
        int expected;
    } cases[] = {
        {"ABC", "abc", true, -1}, {"ABC", "abc", false, 0}, {"a1", "aa", true, -1},
        {"_", "0", true, -1},     {"ab", "abc", true, -1},  {"abc", "ab", true, 1},
        {"", "", true, 0},        {"Z", "a", true, -1},     {"@", "1", true, -1},
        {"~", "0", true, -1},     {"z", "\xE9", true, -1},  {"b", "A", false, 1},
        {"/", ":", true, -1},     {" ", "!", true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(SString(c.a).Compare(c.b, c.caseSensitive), c.expected);
    }
    EXPECT_EQ(SString().Compare(""), 0);
    EXPECT_EQ(SString().Compare("a"), -1);
}

// Compares random texts up to the length against the order tables, each cut
// from a longer text where the two differ after their ends.
void CheckRandomCompares(int maxLength, int rounds) {
    auto reference = [](const std::string& a, const std::string& b, bool caseSensitive) {
        const auto& order = caseSensitive ? CharOrder : CharOrderNoCase;
        for (size_t i = 0; i < a.size() && i < b.size(); i++) {
            // The cast matters: with a signed char, 0xE9 would be a negative index.
            int x = order[static_cast<unsigned char>(a[i])];
            int y = order[static_cast<unsigned char>(b[i])];
            if (x != y) return x < y ? -1 : 1;
        }
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    };
    // The seed is fixed, so a failing round comes back on every run.
    uint32_t seed = 7;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps, so they are dropped.
        return (seed >> 8) % range;
    };
    for (int round = 0; round < rounds; round++) {
        int length = int(next(uint32_t(maxLength)));
        std::string a(size_t(length), ' ');
        for (char& c : a)
            c = "aAbB0_~\xE9"[next(8)];
        // Starting from an equal text puts the difference at a random depth. Three times in four
        // one position is drawn again, possibly with the same character, and one time in three the
        // text is cut to a random prefix, which may be empty or whole.
        std::string b = a;
        if (length > 0 && next(4) != 0) b[next(uint32_t(length))] = "aAbB0_~\xE9"[next(8)];
        if (next(3) == 0) b.resize(next(uint32_t(length) + 1));
        // Garbage after the texts: each is cut from a longer one where it differs.
        SString x((a + "zz" + std::string(40, char('A' + next(26)))).c_str());
        SString y((b + "yy" + std::string(40, char('a' + next(26)))).c_str());
        // SetAt cuts without resizing, so the filler behind the zero stays in the buffer, where a
        // compare that reads too far would see it.
        x.SetAt(int(a.size()), 0);
        y.SetAt(int(b.size()), 0);
        for (bool caseSensitive : {true, false}) {
            SCOPED_TRACE(testing::Message() << a << " vs " << b << " " << caseSensitive);
            ASSERT_EQ(x.Compare(y, caseSensitive), reference(a, b, caseSensitive));
            // The same pair again in fresh buffers of the normal size, without filler from a
            // longer text.
            ASSERT_EQ(SString(a.c_str()).Compare(SString(b.c_str()), caseSensitive),
                      reference(a, b, caseSensitive));
        }
    }
}

// Strings compare whole chunks at a time, reading past their ends inside their
// buffers; only the bytes of the texts may decide, whatever lies after them.
TEST(SStringCompare, OnlyTheTextsDecideAtEveryLength) {
    CheckRandomCompares(70, 3000);
}

// Long texts go 32 bytes at a time where the processor can.
TEST(SStringCompare, LongTextsDecideAsShortOnes) {
    CheckRandomCompares(400, 1000);
}

// With 256 entries that reach all 256 ranks, no two bytes share one, so a case-sensitive result of
// 0 means equal texts. The other table gives "a" to "z" the ranks of their capitals and leaves
// accented letters apart.
TEST(SStringCompare, OrderTablesArePermutations) {
    bool seen[256] = {};
    for (int i = 0; i < 256; i++)
        seen[CharOrder[i]] = true;
    for (int i = 0; i < 256; i++)
        EXPECT_TRUE(seen[i]) << i;
    for (int i = 0; i < 256; i++) {
        bool small = i >= 'a' && i <= 'z';
        EXPECT_EQ(CharOrderNoCase[i], small ? CharOrder[i - 32] : CharOrder[i]) << i;
    }
}

TEST(SStringCompare, EqualsIsExact) {
    EXPECT_FALSE(SString("ABC").Equals("abc"));
    EXPECT_TRUE(SString("abc").Equals("abc"));
    EXPECT_FALSE(SString("abc").Equals("abcd"));
    EXPECT_FALSE(SString("abcd").Equals("abc"));
    EXPECT_TRUE(SString().Equals(""));
    EXPECT_TRUE(SString("abc").Differs("abd"));
}

// A string read by count may hold a zero byte where the other text ends: the
// comparison must stop there and never read past that text.
TEST(SStringCompare, EqualsStopsAtTheOtherTextsEnd) {
    SString held;
    // The 16 bytes are the 15 characters of the literal, counting the zero inside, and its own
    // closing zero.
    held.SetN("GET\0 / HTTP/1.0", 16);
    // A block of exactly 4 bytes lets a memory checker notice any read behind the other text.
    auto other = std::make_unique<char[]>(4);
    memcpy(other.get(), "GET", 4);
    EXPECT_FALSE(held.Equals(other.get()));
    SString zero;
    // This string has length 1, so it differs from the empty text although its first byte is zero.
    zero.SetN("\0", 1);
    EXPECT_FALSE(zero.Equals(""));
}

TEST(SStringTracked, ListStaysSortedAndFollowsLifetime) {
    // The list is shared by the program and may already hold strings, so the counts are taken
    // relative to it.
    int before = TextState->CountTracked();
    {
        SString a, b, c;
        // The order c, a, b is unsorted whether the locals lie upwards or downwards in memory, so
        // the list has to sort them.
        for (SString* s : {&c, &a, &b})
            s->SetTracked(true);
        a.SetTracked(true);
        EXPECT_EQ(TextState->CountTracked(), before + 3);
        // The strict order also proves that tracking "a" twice added no second entry.
        for (int i = 1; i < TextState->CountTracked(); i++)
            EXPECT_LT(TextState->GetTracked(i - 1), TextState->GetTracked(i));
        b.SetTracked(false);
        EXPECT_FALSE(b.IsTracked());
        for (int i = 0; i < TextState->CountTracked(); i++)
            EXPECT_NE(TextState->GetTracked(i), &b);
        SString copy(a);
        EXPECT_FALSE(copy.IsTracked());
    }
    // Leaving the block must take out a and c, or the list would keep pointers to dead objects.
    EXPECT_EQ(TextState->CountTracked(), before);
}

} // namespace
