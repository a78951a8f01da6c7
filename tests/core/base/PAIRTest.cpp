/*
 * Checks that a pair holds copies of its own, with string tags left behind, and that a default
 * pair of ints starts at zero.
 */
#include "core/base/PAIR.h"

#include <gtest/gtest.h>

#include "core/text/SString.h"

TEST(PAIR, StringPairHoldsTextOnlyCopies) {
    SString a("first"), b("second");
    a.SetTag(0, 5);
    b.SetTag(1, 7);
    PAIR<SString, SString> pair(a, b);
    EXPECT_STREQ(pair.first.GetText(), "first");
    EXPECT_STREQ(pair.second.GetText(), "second");
    EXPECT_EQ(pair.first.GetTag(0), 0);
    EXPECT_EQ(pair.second.GetTag(1), 0);
    // Editing the source afterwards must not show in the pair.
    a.SetAt(0, 'F');
    EXPECT_STREQ(pair.first.GetText(), "first");
}

TEST(PAIR, DefaultPairHoldsDefaultValues) {
    PAIR<int, int> pair;
    EXPECT_EQ(pair.first, 0);
    EXPECT_EQ(pair.second, 0);
    pair = PAIR<int, int>(3, -4);
    EXPECT_EQ(pair.first, 3);
    EXPECT_EQ(pair.second, -4);
}
