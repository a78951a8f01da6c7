/*
 * Feeds a table of byte strings to IsUtf8 and compares each verdict with the expected one, from
 * plain text up to four-byte sequences, then overlong, surrogate, out-of-range and truncated
 * forms.
 */
#include "core/text/Utf8Check.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8Check, WellFormedAndMalformedSequences) {
    // F4 8F BF BF encodes U+10FFFF, the last code point, and F4 90 80 80 the one after it, so the
    // two rows pin the upper limit from both sides.
    struct CASE {
        std::string bytes;
        bool expected;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9", true},
        {"\xE6\x97\xA5\xE6\x9C\xAC", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xEF\xBF\xBF", true},
        {"caf\xE9", false},          // Windows-1252
        {"\x80", false},             // a continuation alone
        {"\xC0\xAF", false},         // overlong
        {"\xC1\xBF", false},         // overlong
        {"\xE0\x9F\xBF", false},     // overlong
        {"\xF0\x8F\xBF\xBF", false}, // overlong
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xE6\x97", false}, // cut short
        {"\xC3", false},
        {"\xC3\x41", false}, // no continuation
        {"\xE6\x41\xA5", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(IsUtf8(c.bytes), c.expected);
    }
}
