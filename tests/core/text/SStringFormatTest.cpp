/*
 * Checks how SString writes numbers and formatted text and how the Parse functions read them back.
 * The format tables are filled through Formatted, which hands its varargs to FormatV, and the
 * loops then compare finished texts. Other tests cover buffer capacity, arguments that alias the
 * target, and number text built without a format. Two fixtures change state shared by the whole
 * process, the thousands separator and the C locale, and put it back afterwards.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/StringText.h"
#include "core/text/SString.h"
#include "core/text/STextState.h"

namespace {

// FormatV without the compiler's printf check, which knows neither the "I64"
// prefix nor UTF-16 arguments of %S.
SString Formatted(const char* format, ...) {
    // Varargs carry no types, so FormatV has to fetch each argument by what the format says. The
    // rows ending in |%d check that the argument after a wide one is still read correctly.
    va_list args;
    va_start(args, format);
    SString text;
    text.FormatV(format, args);
    va_end(args);
    return text;
}

// The text is formatted while the table is being built. The format member only labels the row in a
// failure trace and may differ from the format really used, as in the row named flags.
struct FormatCase {
    const char* format;
    SString text;
    const char* expected;
};

TEST(SStringFormat, IntegerConversions) {
    // Short conversions keep the low bits: 70000 - 65536 = 4464 for %hd and 257 - 256 = 1 for
    // %hhu. The %ld row expects a long of 64 bits. A negative width taken from * means left
    // alignment, so -5 gives 42 and three blanks, and a negative precision counts as none given.
    const FormatCase cases[] = {
        {"%d", Formatted("%d", -5), "-5"},
        {"%I64d max", Formatted("%I64d", INT64_MAX), "9223372036854775807"},
        {"%I64d min", Formatted("%I64d", INT64_MIN), "-9223372036854775808"},
        {"%I64u", Formatted("%I64u", UINT64_MAX), "18446744073709551615"},
        {"%I32d", Formatted("%I32d|%d", INT32_MIN, 1), "-2147483648|1"},
        {"%u", Formatted("%u", -1), "4294967295"},
        {"%x", Formatted("%x", -1), "ffffffff"},
        {"%X", Formatted("%X", 0xABCDEF), "ABCDEF"},
        {"%o", Formatted("%o", 8), "10"},
        {"%i", Formatted("%i", 42), "42"},
        {"%02X:%02X", Formatted("%02X:%02X", 10, 255), "0A:FF"},
        {"%.2x", Formatted("%.2x%.2x%.2x", 1, 171, 255), "01abff"},
        {"%.8x", Formatted("%.8x", 0xBEEF), "0000beef"},
        {"%hd", Formatted("%hd", 70000), "4464"},
        {"%hhu", Formatted("%hhu", 257), "1"},
        {"%ld", Formatted("%ld|%d", LONG_MIN, 7), "-9223372036854775808|7"},
        {"%lld", Formatted("%lld", LLONG_MAX), "9223372036854775807"},
        {"%zu", Formatted("%zu|%d", SIZE_MAX, 7), "18446744073709551615|7"},
        {"%jd", Formatted("%jd", INTMAX_MIN), "-9223372036854775808"},
        {"flags", Formatted("[%5d][%-5d][%05d][%+d][% d]", 42, 42, -42, 42, 42),
         "[   42][42   ][-0042][+42][ 42]"},
        {"%#x", Formatted("%#x %#o", 255, 8), "0xff 010"},
        {"%*d", Formatted("[%*d][%*d]", 5, 42, -5, 42), "[   42][42   ]"},
        {"%.*d", Formatted("[%.*d][%.*d]", 4, 7, -1, 7), "[0007][7]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Text(c.text), c.expected);
    }
}

TEST(SStringFormat, FloatConversions) {
    // 2.25 is exact in binary, so one decimal is a true tie and goes to the even digit, 2.2. In
    // %+08.2f the width of 8 includes the sign and the point, which leaves room for three zeros in
    // front of 3.14.
    const FormatCase cases[] = {
        {"%16f", Formatted("%16f", 1.0), "        1.000000"},
        {"%f", Formatted("%f", -2.5), "-2.500000"},
        {"%.2f", Formatted("%.2f", 3.14159), "3.14"},
        {"%.*f", Formatted("%.*f", 1, 2.25), "2.2"},
        {"%e", Formatted("%e", 12345.678), "1.234568e+04"},
        {"%E", Formatted("%E", 0.5), "5.000000E-01"},
        {"%g", Formatted("%g %g", 0.0001, 1e20), "0.0001 1e+20"},
        {"%G", Formatted("%G", 1e-10), "1E-10"},
        {"%#g", Formatted("%#g", 1.0), "1.00000"},
        {"%a", Formatted("%a", 1.0), "0x1p+0"},
        {"%Lf", Formatted("%Lf|%d", 1.5L, 3), "1.500000|3"},
        {"%lf", Formatted("%lf", 0.25), "0.250000"},
        {"%+08.2f", Formatted("%+08.2f", 3.14159), "+0003.14"},
        {"%f inf", Formatted("%f %F", INFINITY, -INFINITY), "inf -INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Text(c.text), c.expected);
    }
}

TEST(SStringFormat, CharacterAndStringConversions) {
    // Typed null pointers are passed, since a bare nullptr would travel through the varargs as a
    // void pointer.
    const char* none = nullptr;
    const char16_t* noWide = nullptr;
    // Wide text comes out as CP1252: U+20AC becomes 0x80, and U+4E2D, which has no byte there,
    // becomes a question mark. Precision and width count output characters, so %4S puts three
    // blanks before one accented letter. Precision also cuts the replacement for null, which gives
    // (nu for %.3s.
    const FormatCase cases[] = {
        {"%c", Formatted("%c%c", 'A', 0xE9), "A\xE9"},
        {"%3c", Formatted("[%3c][%-3c]", 'x', 'y'), "[  x][y  ]"},
        {"%s", Formatted("%s", "abc"), "abc"},
        {"%.2s", Formatted("%.2s", "abc"), "ab"},
        {"%5s", Formatted("[%5s][%-5s]", "abc", "abc"), "[  abc][abc  ]"},
        {"%s null", Formatted("%s|%.3s", none, none), "(null)|(nu"},
        {"%hs", Formatted("%hs", "x"), "x"},
        {"%S", Formatted("%S", u"caf\u00e9 \u20ac"), "caf\xE9 \x80"},
        {"%ls", Formatted("%ls", u"a\u4e2db"), "a?b"},
        {"%.2S", Formatted("[%.2S][%4S]", u"\u00e9\u00e9\u00e9", u"\u00e9"), "[\xE9\xE9][   \xE9]"},
        {"%S null", Formatted("%S", noWide), "(null)"},
        {"%C", Formatted("%C%lc", u'\u20ac', u'\u4e2d'), "\x80?"},
        {"%%", Formatted("100%% %d%%", 5), "100% 5%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Text(c.text), c.expected);
    }
}

TEST(SStringFormat, ZeroCharacterIsCounted) {
    SString s = Formatted("a%cb", 0);
    // The length has to come from the formatter, because a search for the terminator would stop
    // after the a.
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(Text(s), std::string("a\0b", 3));
}

TEST(SStringFormat, UnknownConversionsStayAsWrittenAndTakeNoArgument) {
    // An unknown conversion is copied through and takes nothing from the list: in %I64s%d the 7
    // still belongs to %d. An incomplete one at the end is copied too. The last expected text is
    // split so that the digit 1 does not become part of the hex escape.
    const FormatCase cases[] = {
        {"%y", Formatted("%y %d", 5), "%y 5"},
        {"%I64s", Formatted("%I64s%d", 7), "%I64s7"},
        {"%llc", Formatted("%llc%d", 7), "%llc7"},
        {"%hf", Formatted("%hf%d", 7), "%hf7"},
        {"%5 at the end", Formatted("abc%5"), "abc%5"},
        {"% at the end", Formatted("abc%"), "abc%"},
        {"%\xE9", Formatted("%\xE9%d", 1),
         "%\xE9"
         "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Text(c.text), c.expected);
    }
}

TEST(SStringFormat, CountConversionWritesNothing) {
    int count = -1;
    // %n takes its pointer off the list, so the 5 reaches %d, but nothing is stored through it and
    // count keeps its -1.
    EXPECT_EQ(Text(Formatted("ab%nc%d", &count, 5)), "abc5");
    EXPECT_EQ(count, -1);
}

TEST(SStringFormat, LongTextIsNeverCut) {
    EXPECT_EQ(Formatted("%1000d", 7).GetLength(), 1000);
    // The number has 1 + 1 + 300 = 302 characters, padded to 400, and the bar makes 401.
    SString wide = Formatted("%400.300f|", 1.0);
    EXPECT_EQ(wide.GetLength(), 401);
    EXPECT_EQ(Text(wide.Right(6)), "00000|");
    EXPECT_EQ(Text(Formatted("%E", 1e300)), "1.000000E+300");
    // 1e300 has 301 digits before the point, then the point and six decimals: 308.
    EXPECT_EQ(Formatted("%f", 1e300).GetLength(), 308);

    std::string big(5000, 'x');
    SString twice;
    twice.Format("%s-%s", big.c_str(), big.c_str());
    EXPECT_EQ(Text(twice), big + "-" + big);
    // Two texts of 5000 and a dash make 10001, plus the terminator 10002, and the next power of
    // two is 16384.
    EXPECT_EQ(twice.GetCapacity(), 16384);
}

TEST(SStringFormat, CapacityFollowsTheFinalLength) {
    SString s;
    s.Format("%16f", 1.0);
    EXPECT_EQ(s.GetLength(), 16);
    // Sixteen characters need 17 bytes with the terminator, so the capacity is 32 and not 16.
    EXPECT_EQ(s.GetCapacity(), 32);
    // The same string goes back to the smallest class: a shorter result gives the larger buffer
    // up.
    s.Format("%d", 5);
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_EQ(&s.Format("%s", ""), &s);
    EXPECT_STREQ(s.GetBuffer(), "");
}

TEST(SStringFormat, ArgumentsMayBeTheStringsOwnText) {
    SString s("abcdefgh");
    // Both arguments point into the buffer that is about to be replaced, and the 17 characters do
    // not fit in its 16 bytes. The old text must stay readable until the whole result has been
    // formatted.
    s.Format("%s-%s", s.GetBuffer(), s.GetBuffer());
    EXPECT_EQ(Text(s), "abcdefgh-abcdefgh");
    // The shrinking direction has the same hazard, as the source is again the string's own buffer.
    s.Format("%.3s", s.GetBuffer());
    EXPECT_EQ(Text(s), "abc");
}

TEST(SStringFormat, NullFormatGivesEmptyText) {
    SString s = Formatted(nullptr);
    EXPECT_EQ(s.GetLength(), 0);
    // A null format still leaves an allocated, empty text, so callers can read the buffer without
    // a null check.
    EXPECT_NE(s.GetBuffer(), nullptr);
}

TEST(SStringNumbers, FromInt) {
    const struct {
        int value;
        const char* expected;
    } cases[] = {{0, "0"}, {-1, "-1"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Text(SString(c.value)), c.expected);
    }
}

TEST(SStringNumbers, FromIntWithWidthPadsWithZerosInFront) {
    // Width counts the sign, and the zeros go in front of it: -5 is two characters, so width 4
    // gives 00-5. A longer number is not cut, and a width of zero or less adds nothing.
    const struct {
        int value, width;
        const char* expected;
    } cases[] = {{7, 3, "007"}, {1234, 3, "1234"}, {-5, 4, "00-5"},
                 {5, 0, "5"},   {5, -3, "5"},      {0, 12, "000000000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " width " << c.width);
        SString s(c.value, c.width);
        EXPECT_EQ(Text(s), c.expected);
        EXPECT_EQ(s.GetBuffer()[s.GetLength()], 0);
    }
    // The padding counts towards the capacity: 12 zeros and the terminator need 13 bytes, hence
    // 16.
    EXPECT_EQ(SString(0, 12).GetCapacity(), 16);
}

// Keeps the separator of the current locale entry across a test. A test may change the separator
// but must not switch currentLocale, or TearDown would write the saved value into another entry.
class SStringGrouped : public testing::Test {
protected:
    void SetUp() override { m_saved = Separator(); }
    void TearDown() override { Separator() = m_saved; }
    // Returns a reference, so the same call reads the separator and sets it.
    static char& Separator() {
        return TextState->locales[TextState->currentLocale].thousandSeparator;
    }

private:
    char m_saved = 0;
};

TEST_F(SStringGrouped, InsertsTheSeparatorEveryThreeDigits) {
    Separator() = ',';
    // The sign is not a digit of a group: -100 has three digits and gets no separator, while -1000
    // gets one after the 1.
    const struct {
        int value;
        const char* expected;
    } cases[] = {
        {0, "0"},       {999, "999"},          {1000, "1,000"},        {-1000, "-1,000"},
        {-100, "-100"}, {-123456, "-123,456"}, {1234567, "1,234,567"}, {INT_MIN, "-2,147,483,648"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Text(SString::FromIntGrouped(c.value)), c.expected);
    }
}

TEST_F(SStringGrouped, UsesTheCurrentSeparator) {
    Separator() = ' ';
    EXPECT_EQ(Text(SString::FromIntGrouped(-1234567)), "-1 234 567");
    // A zero separator means no grouping; no zero byte goes into the text.
    Separator() = 0;
    EXPECT_EQ(Text(SString::FromIntGrouped(1234567)), "1234567");
}

TEST(SStringNumbers, FromFloatCutsTrailingZeros) {
    // The value is rounded to six decimals first, and then trailing zeros are cut down to at least
    // one decimal. So 1e-7 becomes 0.000000 and then 0.0, and 0.9999999 rounds up to 1.0. Large
    // values show the exact value of the float, which is why 1e20 does not end in zeros only.
    const struct {
        float value;
        const char* expected;
    } cases[] = {{3.0f, "3.0"},
                 {0.5f, "0.5"},
                 {-2.25f, "-2.25"},
                 {1e-7f, "0.0"},
                 {100.0f, "100.0"},
                 {0.125f, "0.125"},
                 {0.1f, "0.1"},
                 {1234567.0f, "1234567.0"},
                 {-0.0f, "-0.0"},
                 {1e-6f, "0.000001"},
                 {0.3333333f, "0.333333"},
                 {0.9999999f, "1.0"},
                 {16777216.0f, "16777216.0"},
                 {1e20f, "100000002004087734272.0"},
                 {INFINITY, "inf"},
                 {-INFINITY, "-inf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Text(SString(c.value)), c.expected);
    }
    // FLT_MAX has 39 digits before the point, and the point and one zero make 41.
    EXPECT_EQ(SString(FLT_MAX).GetLength(), 41);
}

// Every float comes out as the general six-decimal conversion writes it, ties
// to even included (0.0078125 is 7812.5 millionths).
TEST(SStringNumbers, FloatTextMatchesTheGeneralConversion) {
    // Builds the expected text with std::to_chars. Widening a float to double is exact, so the
    // rounding to six decimals happens once.
    auto general = [](float value) {
        char text[SString::FloatTextSize];
        char* end =
            std::to_chars(text, text + sizeof text, double(value), std::chars_format::fixed, 6).ptr;
        while (end > text && end[-1] == '0')
            --end;
        // The loop above turns 3.000000 into 3 and a bare point. Moving the end forward by one
        // takes back the first zero, which is still in the array.
        if (end > text && end[-1] == '.') ++end;
        return std::string(text, end);
    };
    std::vector<float> values = {0.0078125f, -0.0078125f, 0.0234375f, 5e-7f, 4.9999997e-7f,
                                 1.5e-6f,    2.5e-6f,     8388608.5f, 1e13f, 1.6e13f,
                                 3e13f,      1e-40f,      -1e-45f};
    // The fixed seed gives every run of a build the same values, so a failure can be repeated.
    std::mt19937 random(11);
    for (int i = 0; i < 200000; i++) {
        uint32_t bits = uint32_t(random());
        float value;
        // Random bits can form any float, including tiny denormals, infinities and NaN; the last
        // two are filtered out below.
        memcpy(&value, &bits, sizeof value);
        // Mostly the magnitudes a project holds, some of any size.
        if (i % 4 != 0) value = std::ldexp(float(random() % 16777216), int(random() % 48) - 40);
        // The scaled values start out non-negative, so negating every even round brings in both
        // signs.
        if (std::isfinite(value)) values.push_back(i % 2 ? value : -value);
    }
    for (float value : values) {
        SCOPED_TRACE(general(value));
        char text[SString::FloatTextSize];
        // FormatFloat returns the length, and the text is taken by that length and not up to a
        // terminator. ASSERT stops at the first mismatch, which keeps a broken conversion from
        // flooding the log.
        ASSERT_EQ(std::string(text, size_t(SString::FormatFloat(value, text))), general(value));
    }
}

TEST(SStringNumbers, FromHex) {
    // Width is a minimum and is capped at the 16 digits a 64-bit value can have, so 20 gives 16
    // digits. Zero still yields one digit.
    const struct {
        uint64_t value;
        int width;
        const char* expected;
    } cases[] = {{255, 4, "00ff"},
                 {255, 0, "ff"},
                 {255, 1, "ff"},
                 {255, 20, "00000000000000ff"},
                 {0, 0, "0"},
                 {0x12345, 2, "12345"},
                 {UINT64_MAX, 0, "ffffffffffffffff"},
                 {0xABCDEF, 8, "00abcdef"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        SString s("previous text");
        EXPECT_EQ(&s.FromHex(c.value, c.width), &s);
        EXPECT_EQ(Text(s), c.expected);
    }
}

TEST(SStringNumbers, FromBool) {
    EXPECT_EQ(Text(SString::FromBool(true)), "True");
    EXPECT_EQ(Text(SString::FromBool(false)), "False");
}

TEST(SStringNumbers, HexValue) {
    // One prefix is allowed, # or 0x in either case. Any other stray character makes the whole
    // result 0, not the part read so far: fg gives 0, not 15. Sixteen digits fit, and a
    // seventeenth gives 0 too.
    const struct {
        const char* text;
        uint64_t expected;
    } cases[] = {{"#ff", 255},
                 {"0xff", 255},
                 {"0XFF", 255},
                 {"ff", 255},
                 {"#", 0},
                 {"0x", 0},
                 {"fg", 0},
                 {"", 0},
                 {" ff", 0},
                 {"#0x1", 0},
                 {"0", 0},
                 {"ffffffffffffffff", UINT64_MAX},
                 {"0x123456789abcdef0", 0x123456789abcdef0},
                 {"#123456789abcdef01", 0},
                 {"123456789abcdef01", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SString(c.text).HexValue(), c.expected);
    }
    EXPECT_EQ(SString().HexValue(), 0u);
}

TEST(SStringParse, Hex) {
    // No prefix is accepted here, unlike HexValue. The digits are read as 64 bits and the low 32
    // are returned: 123456789 loses its leading 1, and FFFFFFFF becomes -1. Text too large for 64
    // bits gives 0.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"ff", 255},
                 {"#ff", 0},
                 {"0xff", 0},
                 {"FFFFFFFF", -1},
                 {"123456789", 0x23456789},
                 {"", 0},
                 {"ff ", 0},
                 {"ffffffffffffffff", -1},
                 {"1ffffffffffffffff", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHex(c.text), c.expected);
    }
    EXPECT_EQ(ParseHex(nullptr), 0);
}

TEST(SStringParse, Int) {
    // Reading stops at the first character that is not a digit, and values out of range stick to
    // INT_MAX or INT_MIN instead of wrapping. The sign must be single and stand right before the
    // digits.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"12abc", 12},
                 {"abc", 0},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN},
                 {"2147483647", INT_MAX},
                 {"-2147483648", INT_MIN},
                 {"2147483648", INT_MAX},
                 {" \t\n-42", -42},
                 {"+7", 7},
                 {"- 7", 0},
                 {"--7", 0},
                 {"", 0},
                 {"00012", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInt(c.text), c.expected);
    }
    EXPECT_EQ(ParseInt(nullptr), 0);
}

TEST(SStringParse, Double) {
    // The longest valid start of the text counts, so 1e is read as 1 with the unfinished exponent
    // ignored. Only one sign is allowed. Too large a value gives infinity and too small a one
    // zero, yet the smallest denormal, 4.9e-324, survives.
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"1.5", 1.5},
                 {" \t-2.5e3", -2500.0},
                 {"+.5", 0.5},
                 {"1.", 1.0},
                 {"1e", 1.0},
                 {"1.5xyz", 1.5},
                 {"0.1", 0.1},
                 {"abc", 0.0},
                 {"--1", 0.0},
                 {"-+1", 0.0},
                 {"+-1", 0.0},
                 {".", 0.0},
                 {"", 0.0},
                 {"0x10", 16.0},
                 {"-0x1p-1", -0.5},
                 {"1e400", HUGE_VAL},
                 {"-1e400", -HUGE_VAL},
                 {"1e-400", 0.0},
                 {"4.9e-324", 4.9e-324},
                 {"infinity", INFINITY},
                 {"-INF", -INFINITY},
                 {"1.7976931348623157e308", DBL_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDouble(c.text), c.expected);
    }
    // NaN is not equal to itself, so it cannot stand in the table.
    EXPECT_TRUE(std::isnan(ParseDouble("nan")));
    EXPECT_EQ(ParseDouble(nullptr), 0.0);
}

TEST(SStringParse, Bool) {
    // Only 1 and true, in any case, count, with no blanks or extra characters around them. Byte
    // 0x14 equals the low five bits of T, so it catches a case-blind comparison that drops too
    // many bits.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"1", true},      {"TRUE", true},    {"True", true}, {"tRuE", true},
                 {"10", false},    {"yes", false},    {"", false},    {" 1", false},
                 {"true ", false}, {"0", false},      {"tru", false}, {"truex", false},
                 {"False", false}, {"\x14RUE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseBool(c.text), c.expected);
    }
    EXPECT_FALSE(ParseBool(nullptr));
}

// A program or library may switch the locale; number text must not follow it.
class SStringNumberLocale : public testing::Test {
protected:
    void SetUp() override {
        // The name is copied, because the text setlocale returns may be overwritten by a later
        // call.
        m_saved = setlocale(LC_NUMERIC, nullptr);
        // Systems spell the same locale differently. The first name accepted stays active for the
        // test, and if none is installed the test is skipped.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (setlocale(LC_NUMERIC, name)) return;
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override { setlocale(LC_NUMERIC, m_saved.c_str()); }

private:
    std::string m_saved;
};

TEST_F(SStringNumberLocale, UsesTheDecimalPointWhateverTheLocale) {
    EXPECT_EQ(Text(Formatted("%.2f %g %e", 1.5, 0.25, 2.0)), "1.50 0.25 2.000000e+00");
    EXPECT_EQ(Text(SString(2.5f)), "2.5");
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    EXPECT_EQ(ParseDouble("0x1.8p1"), 3.0);
    // Even under a locale with a decimal comma, the comma ends the number.
    EXPECT_EQ(ParseDouble("1,5"), 1.0);
}

} // namespace
