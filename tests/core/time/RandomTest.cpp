/*
 * Checks the ranges of the random helpers and the form of hash ids, which are fixed for a given
 * text and new each time without one.
 */
#include "core/time/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(Random, BytesAreNever255) {
    for (int i = 0; i < 5000; i++) {
        uint32_t value = Random32();
        for (int shift = 0; shift < 32; shift += 8)
            ASSERT_NE((value >> shift) & 0xFF, 0xFFu) << value;
    }
}

TEST(Random, BelowStaysBelow) {
    // A limit of 0 is accepted and answers 0, although no unsigned number lies below it.
    EXPECT_EQ(RandomBelow(0), 0u);
    EXPECT_EQ(RandomBelow(1), 0u);
    std::set<uint32_t> seen;
    for (int i = 0; i < 1000; i++) {
        uint32_t value = RandomBelow(7);
        ASSERT_LT(value, 7u);
        seen.insert(value);
    }
    // With even draws, a thousand rounds miss one of the seven values with negligible probability.
    EXPECT_EQ(seen.size(), 7u);
}

TEST(Random, HashIdsOfTexts) {
    // Written-out ids pin the hash itself, so a changed algorithm fails here even if it agrees
    // with itself.
    EXPECT_STREQ(MakeHashId("abc").GetText(), "e71fa2190541574b");
    EXPECT_STREQ(MakeHashId("a").GetText(), "af63dc4c8601ec8c");
    EXPECT_STREQ(MakeHashId("\xE9").GetText(), MakeHashId("\xE9").GetText());
}

TEST(Random, HashIdsWithoutTextAreNewEachTime) {
    std::set<std::string> ids;
    for (int i = 0; i < 200; i++) {
        SString id = MakeHashId(i % 2 ? "" : nullptr);
        ASSERT_GE(id.GetLength(), 12);
        ASSERT_LE(id.GetLength(), 16);
        for (char c : std::string(id.GetText()))
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id.GetText();
        ids.insert(id.GetText());
    }
    EXPECT_EQ(ids.size(), 200u);
}
