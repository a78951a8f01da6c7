/*
 * Tests that numbers are written and read with a decimal point even while the program's own
 * numeric locale uses a comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/CLocale.h"

namespace {

TEST(CLocale, FormatsAndParsesWithTheDecimalPoint) {
    char text[32];
    EXPECT_EQ(FormatInCLocale(text, sizeof text, "%.2f|%*d", 1.5, 3, 7), 8);
    EXPECT_STREQ(text, "1.50|  7");
    // The answer is the full length, 6, although 4 bytes hold just three characters and the
    // terminator.
    EXPECT_EQ(FormatInCLocale(text, 4, "%s", "abcdef"), 6);
    EXPECT_STREQ(text, "abc");

    char* end = nullptr;
    const char* number = " -2.5e1x";
    EXPECT_EQ(ParseDoubleInCLocale(number, &end), -25.0);
    EXPECT_EQ(end, number + 7);
}

TEST(CLocale, IgnoresTheProgramsLocale) {
    // Copied into a string, because a later setlocale may overwrite the text this one points to.
    std::string saved = setlocale(LC_NUMERIC, nullptr);
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    char text[16];
    FormatInCLocale(text, sizeof text, "%.1f", 0.5);
    double parsed = ParseDoubleInCLocale("0.25", nullptr);
    setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_STREQ(text, "0.5");
    EXPECT_EQ(parsed, 0.25);
}

} // namespace
