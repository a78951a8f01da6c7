/*
 * Checks the character classes byte by byte, then whole identifiers with and without a prefix
 * character.
 */
#include "core/base/Characters.h"

#include <gtest/gtest.h>

TEST(Characters, LettersAreAsciiAndWesternAccentedLetters) {
    const unsigned char accented[] = {0x8C, 0x9C, 0xC0, 0xC4, 0xC7, 0xCF, 0xD1, 0xD6, 0xD9,
                                      0xDC, 0xE0, 0xE4, 0xE7, 0xEF, 0xF1, 0xF6, 0xF9, 0xFC};
    // High bytes that are not letters here, though close neighbours are: 0xC4 counts and 0xC5 does
    // not.
    const unsigned char others[] = {0xC5, 0xC6, 0xD8, 0xDD, 0xDF, 0xE5, 0xE6, 0xF8, 0xFD,
                                    0xFF, 0xD0, 0xD7, 0xF0, 0xF7, 0x8A, 0x9A, 0xAA, 0xBA};
    for (int c = 0; c < 128; c++) {
        bool ascii = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        EXPECT_EQ(IsLetter(char(c)), ascii) << c;
    }
    for (unsigned char c : accented)
        EXPECT_TRUE(IsLetter(char(c))) << int(c);
    for (unsigned char c : others)
        EXPECT_FALSE(IsLetter(char(c))) << int(c);
}

TEST(Characters, IdentifierCharacters) {
    // Runs over all 256 byte values, so accented letters are shown to be barred from identifiers
    // although IsLetter accepts them.
    for (int c = 0; c < 256; c++) {
        bool expected =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        EXPECT_EQ(IsIdentChar(char(c)), expected) << c;
    }
}

TEST(Characters, Identifiers) {
    struct CASE {
        const char* text;
        char prefix;
        bool expected;
    };
    // A prefix of 0 means none. The prefix counts only at the start and is enough alone, so "$"
    // passes and "x$" fails. A leading digit is allowed; empty and null texts are not.
    const CASE cases[] = {
        {"9abc", 0, true},  {"a-b", 0, false},       {"$x", '$', true},   {"$x", 0, false},
        {"x$", '$', false}, {"", 0, false},          {"$", '$', true},    {"_a1", 0, true},
        {"a b", 0, false},  {"\xE9t\xE9", 0, false}, {nullptr, 0, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "null");
        EXPECT_EQ(IsIdentifier(c.text, c.prefix), c.expected);
    }
}
