/*
 * Checks the conversions between Unicode and a byte text in which a tilde and four hex digits
 * stand for a character that has no byte of its own. Tables run each direction alone, then
 * together, to show that supported text survives and that saving twice gives the same bytes. The
 * supported flag is separate from the text: a conversion can drop or keep a character and still
 * report it as unsupported. The last tests convert legacy text, where failure must leave the
 * output alone.
 */
#include "core/io/TildeText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The result is copied into a std::string before the temporary SString that owns the characters is
// destroyed.
std::string Tilde(const char16_t* text, bool* supported = nullptr) {
    return UnicodeToTildeText(text, supported).GetText();
}

std::u16string Unicode(const char* text, bool* supported = nullptr) {
    SUniString wide = TildeTextToUnicode(text, supported);
    // An empty result may have no buffer, and a std::u16string can't be built from null. Passing
    // the length keeps any zero character visible to the comparison.
    return std::u16string(wide.GetBuffer() ? wide.GetBuffer() : u"", size_t(wide.GetLength()));
}

} // namespace

TEST(TildeText, UnicodeToTildeText) {
    struct CASE {
        const char* name;
        const char16_t* text;
        const char* expected;
        bool supported;
    };
    // Unsupported characters go two ways: up to 255 they are dropped, above that they are kept as
    // escapes, and both clear the flag. Escapes hold UTF-16 units, so one character outside the
    // BMP becomes two of them.
    const CASE cases[] = {
        {"Cyrillic", u"\u0416\u0443\u043A", "~0416~0443~043a", true},
        {"unsupported byte dropped", u"a<b", "ab", false},
        {"composed first", u"e\u0301", "\xE9", true},
        {"outside the BMP", u"\U0001F600", "~d83d~de00", false},
        {"blanks", u"a\tb\u00A0c d", "a b c d", true},
        {"breaks and markup", u"[a]\r\n{b|c}", "[a]\r\n{b|c}", true},
        {"backquote", u"it`s", "it's", true},
        {"tilde dropped", u"a~b", "ab", false},
        {"Latin-1 letters", u"\u00E7\u00F1\u00DF\u00BF", "\xE7\xF1\xDF\xBF", true},
        {"unsupported Latin-1", u"\u00C5\u00F7", "", false},
        {"supported above 255", u"\u20AC\u2022\u0152", "~20ac~2022~0152", true},
        {"unsupported above 255", u"\u201C\u0100", "~201c~0100", false},
        {"Vietnamese", u"Vi\u1EC7t", "Vi~1ec7t", true},
        {"control dropped", u"a\u0001", "a", false},
        {"empty", u"", "", true},
        {"null", nullptr, "", true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the opposite value makes the check fail if the function doesn't set the
        // flag.
        bool supported = !c.supported;
        EXPECT_EQ(Tilde(c.text, &supported), c.expected);
        EXPECT_EQ(supported, c.supported);
        EXPECT_EQ(Tilde(c.text), c.expected);
    }
}

TEST(TildeText, TildeTextToUnicode) {
    struct CASE {
        const char* name;
        const char* text;
        std::u16string expected;
        bool supported;
    };
    // An escape takes exactly four characters, so in "a~0000b" the b stays text although it is a
    // hex digit. With fewer than four left, the text ends there and the flag stays true. In
    // "~zz41" both z count as 0, which gives 0x0041, 'A'.
    const CASE cases[] = {
        {"escapes", "~041F~0440", u"\u041F\u0440", true},
        {"cut escape", "~04", u"", true},
        {"cut escape ends the text", "ab~12", u"ab", true},
        {"curly quotes", "\x93x\x94", u"\"x\"", true},
        {"non-digits read as 0", "~zz41", u"A", true},
        {"upper-case digits", "~042A~042a", u"\u042A\u042A", true},
        {"no-break space", "\xA0", u" ", true},
        {"blanks", "a\tb c", u"a b c", true},
        {"breaks and markup", "[a]\r\n{b|c}", u"[a]\r\n{b|c}", true},
        {"apostrophes", "`\x92", u"''", true},
        {"Windows-1252 punctuation", "\x80\x85\x8C\x95\x97\x9C",
         u"\u20AC...\u0152\u2022\u2014\u0153", true},
        {"unsupported bytes dropped", "a<b\x8A\xF7", u"ab", false},
        {"unsupported escape kept", "~201c", u"\u201C", false},
        {"zero escape dropped", "a~0000b", u"ab", false},
        {"surrogate halves", "~d83d~de00", u"\U0001F600", false},
        {"empty", "", u"", true},
        {"null", nullptr, u"", true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        bool supported = !c.supported;
        EXPECT_EQ(Unicode(c.text, &supported), c.expected);
        EXPECT_EQ(supported, c.supported);
    }
}

TEST(TildeText, SupportedTextSurvivesTheRoundTrip) {
    // These texts avoid what the conversion rewrites, such as tabs, backquotes and separate
    // combining marks, since those wouldn't come back the same.
    const char16_t* texts[] = {u"Bonjour \u00E0 tous, \u00E7a va ?",
                               u"\u041F\u0440\u0438\u0432\u0435\u0442 [name]",
                               u"Xin ch\u00E0o \u0110\u1EA1t\r\n\u00A1Hola! \u20AC5"};
    for (const char16_t* text : texts) {
        SCOPED_TRACE(testing::Message() << Tilde(text));
        bool there = false, back = false;
        SString tilde = UnicodeToTildeText(text, &there);
        EXPECT_TRUE(there);
        EXPECT_EQ(Unicode(tilde.GetText(), &back), std::u16string(text));
        EXPECT_TRUE(back);
    }
}

// Saving again what was read back changes nothing: a dropped character never
// leaves a letter beside a combining mark that composes only on the next save.
TEST(TildeText, ASecondSaveKeepsTheFirstSavesText) {
    struct CASE {
        const char* name;
        const char16_t* text;
        const char* expected;
    };
    // Dropping has to work together with composing. In the first row the control goes away and the
    // e then meets its accent, giving one letter. U+00C5 alone would be dropped, but with the
    // accent it becomes U+01FA, which is above 255 and is kept as an escape.
    const CASE cases[] = {
        {"control between letter and mark", u"e\u0001\u0341", "\xE9"},
        {"control before an accent of a letter the set lacks", u"y\u0004\u0301", ""},
        {"dropped composed letter between letter and mark", u"e\u00FD\u0301", "\xE9"},
        {"tilde between letter and mark", u"a~\u0300", "\xE0"},
        {"letter the set lacks composed first", u"\u00C5\u0301", "~01fa"},
        {"Vietnamese", u"Vie\u0001\u0323\u0302t", "Vi~1ec7t"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::string first = Tilde(c.text);
        EXPECT_EQ(first, c.expected);
        std::u16string read = Unicode(first.c_str());
        EXPECT_EQ(Tilde(read.c_str()), first);
    }
}

TEST(TildeText, HexDigitValue) {
    const char* digits = "123456789ABCDEFabcdef";
    const int values[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                          12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (int i = 0; digits[i]; i++)
        EXPECT_EQ(HexDigitValue(digits[i]), values[i]) << digits[i];
    // '0' and every non-digit give the same 0, so the result can't be used to validate a digit.
    // '\xE9' is negative where char is signed.
    for (char c : {'0', 'g', 'G', 'z', ' ', '~', '\xE9', '\0'})
        EXPECT_EQ(HexDigitValue(c), 0) << int(c);
}

TEST(TildeText, ConvertLegacyText) {
    struct CASE {
        const char* name;
        const char* text;
        const char* expected;
        bool result;
    };
    // Letters within brackets stay as they are, and a bar ends that protection inside braces: the
    // second A of "{A|A}" is converted, the first isn't.
    const CASE cases[] = {
        {"Cyrillic capitals", "AB", "~0410~0411", true},
        {"inside brackets", "[AB]", "[AB]", true},
        {"closed by a bar", "{A|A}", "{A|~0410}", true},
        {"spaces and breaks", "A B\r\n", "~0410 ~0411\r\n", true},
        {"digits and punctuation", "12.!", "12.!", true},
        {"Latin capitals", "\xE0\xE1\xFC", "ABU", true},
        {"Turkish", "\xB2\xBD", "~0130~0131", true},
        {"unsupported inside brackets", "[A<B]", "[AB]", false},
        {"empty", "", "", true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SString out("old");
        EXPECT_EQ(ConvertLegacyText(out, c.text), c.result);
        EXPECT_STREQ(out.GetText(), c.expected);
    }
}

TEST(TildeText, ConvertLegacyTextTellsAnUnsupportedCharacterApart) {
    struct CASE {
        const char* text;
        bool converted;
        bool allSupported;
        const char* expected;
    } cases[] = {
        {"AB", true, true, "~0410~0411"},
        {"[A<B]", true, false, "[AB]"},
        {"A<B", false, false, "old"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text);
        SString out("old");
        bool allSupported = false;
        EXPECT_EQ(ConvertLegacyText(out, c.text, &allSupported), c.converted);
        // On failure the flag is left unchecked, so a caller should read it only after a true
        // result. With the flag passed, "[A<B]" succeeds and reports the dropped character there;
        // without it, the same text returns false.
        if (c.converted) {
            EXPECT_EQ(allSupported, c.allSupported);
        }
        EXPECT_STREQ(out.GetText(), c.expected);
    }
}

TEST(TildeText, ConvertLegacyTextFailsOnAnUnknownByte) {
    // Outside brackets an unknown byte fails the whole text, even after characters that convert.
    // The output still holds "old", so no partial result shows.
    for (const char* text : {"A<B", "\x81", "AB\x7F", "A\tB"}) {
        SCOPED_TRACE(text);
        SString out("old");
        EXPECT_FALSE(ConvertLegacyText(out, text));
        EXPECT_STREQ(out.GetText(), "old");
    }
}
