/*
 * Checks the texts a property grid shows for numbers and ranges. Typed text is parsed and
 * formatted again, so each table row covers both directions at once; ranges are built directly and
 * asked for their text.
 */
#include "gui/list/PropertyText.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/SUniString.h"
#include "gui/list/SGuiListRangeFloat.h"
#include "gui/list/SGuiListRangeInt.h"

namespace {

// Returning a std::string copies the characters, so nothing depends on ToUtf8's result afterwards.
std::string Utf8(const SUniString& text) {
    return text.ToUtf8().GetText();
}

TEST(PropertyTextTest, DecimalsKeepOneZeroAfterThePointAndCutTheRest) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1", "1.0"},
        {"2.50000", "2.5"},
        {"abc", "0.0"},
        {"  3.75xyz", "3.75"},
        {"-0.125", "-0.125"},
        {"1e40", "0.0"},
        {"nan", "0.0"},
        {"", "0.0"},
        {"100", "100.0"},
        {"0.0000001", "0.0"},
        {"12.3456789", "12.345679"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_STREQ(FormatDecimalText(ParseDecimalText(c.typed)).GetText(), c.shown);
    }
}

// The fraction is dropped, so 2.9 gives 2, and a number too large stops at the nearest end of the
// int range.
TEST(PropertyTextTest, IntegersReadTheirLeadingNumberAndStopAtTheIntRange) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"12abc", "12"},
        {"abc", "0"},
        {"-7", "-7"},
        {"2.9", "2"},
        {"99999999999", "2147483647"},
        {"-99999999999", "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_STREQ(FormatIntegerText(ParseIntegerText(c.typed)).GetText(), c.shown);
    }
}

// An open end leaves its side out: 0 with an open maximum reads "≥ 0", and two open ends give an
// empty text.
TEST(PropertyTextTest, RangeTextsNameTheClosedBounds) {
    constexpr int kOpenLow = SGuiListRangeInt::kOpenMinimum;
    constexpr int kOpenHigh = SGuiListRangeInt::kOpenMaximum;
    const struct {
        int minimum, maximum;
        const char* text;
    } integers[] = {
        {kOpenLow, 100, "\u2264 100"},
        {0, kOpenHigh, "\u2265 0"},
        {kOpenLow, kOpenHigh, ""},
        {-5, 5, "-5, 5"},
        // The int range's very ends are bounds.
        {INT32_MIN, 0, "-2147483648, 0"},
    };
    for (const auto& c : integers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8(SGuiListRangeInt(c.minimum, c.maximum, "").GetRangeText()), c.text);
    }
    constexpr float kFloatLow = SGuiListRangeFloat::kOpenMinimum;
    constexpr float kFloatHigh = SGuiListRangeFloat::kOpenMaximum;
    const struct {
        float minimum, maximum;
        const char* text;
    } decimals[] = {
        {kFloatLow, 2.5f, "\u2264 2.5"},
        {0.25f, kFloatHigh, "\u2265 0.25"},
        {kFloatLow, kFloatHigh, ""},
        {0.5f, 10.0f, "0.5, 10.0"},
    };
    for (const auto& c : decimals) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8(SGuiListRangeFloat(c.minimum, c.maximum, 1, "").GetRangeText()), c.text);
    }
}

} // namespace
