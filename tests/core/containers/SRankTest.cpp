/*
 * Checks that SRank keeps its entries in ascending key order, accepts equal keys and copies its
 * values.
 */
#include "core/containers/SRank.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/SString.h"

namespace {

std::string Values(SRank<int, SString>& rank) {
    std::string text;
    for (int i = 0; i < rank.GetCount(); i++)
        text += rank.GetValuePtr(i)->GetText();
    return text;
}

TEST(SRank, KeepsValuesInKeyOrder) {
    SRank<int, SString> rank;
    // Add returns the index where the entry landed: 10 goes in front of 30 at 0, then 20 between
    // them at 1.
    EXPECT_EQ(rank.Add(30, SString("a")), 0);
    EXPECT_EQ(rank.Add(10, SString("b")), 0);
    EXPECT_EQ(rank.Add(20, SString("c")), 1);
    ASSERT_EQ(rank.GetCount(), 3);
    EXPECT_EQ(rank.GetKey(0), 10);
    EXPECT_EQ(rank.GetKey(1), 20);
    EXPECT_EQ(rank.GetKey(2), 30);
    EXPECT_EQ(Values(rank), "bca");
}

TEST(SRank, AllowsEqualKeys) {
    SRank<int, SString> rank;
    for (const char* value : {"x", "y", "z"})
        rank.Add(5, SString(value));
    rank.Add(1, SString("a"));
    rank.Add(9, SString("b"));
    ASSERT_EQ(rank.GetCount(), 5);
    for (int i = 1; i < 4; i++)
        EXPECT_EQ(rank.GetKey(i), 5);
    // Only the two ends are compared, so the order among the three values with key 5 stays open.
    std::string values = Values(rank);
    EXPECT_EQ(values.front(), 'a');
    EXPECT_EQ(values.back(), 'b');
}

TEST(SRank, CopiesKeysAndValues) {
    SRank<int, SString> rank;
    rank.Add(2, SString("two"));
    rank.Add(1, SString("one"));
    SRank<int, SString> copy(rank);
    // Index 0 is the entry of key 1, "one". The change must not show in the copy made before it.
    rank.GetValuePtr(0)->Append("!");
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(Values(copy), "onetwo");
    EXPECT_EQ(Values(rank), "one!two");
}

} // namespace
