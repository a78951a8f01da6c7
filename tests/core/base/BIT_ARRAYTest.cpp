/*
 * Checks which byte and bit a number sets, how the array grows to reach it, and what clearing or a
 * negative number leaves behind.
 */
#include "core/base/BIT_ARRAY.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// An empty array gives a null pointer and a count of 0, which makes an empty list.
std::vector<int> BytesOf(const BIT_ARRAY& bits) {
    return {bits.GetBytes(), bits.GetBytes() + bits.GetCount()};
}

} // namespace

TEST(BIT_ARRAY, SetGrowsWithZeroBytesAndKeepsTheOldOnes) {
    struct Case {
        std::initializer_list<int> set;
        std::vector<int> bytes;
    };
    // Number n is bit n % 8 of byte n / 8, lowest bit first: 17 is bit 1 of byte 2, so 0x02 after
    // two zero bytes.
    const Case cases[] = {
        {{17}, {0x00, 0x00, 0x02}},
        {{0}, {0x01}},
        {{7, 0}, {0x81}},
        {{3, 8}, {0x08, 0x01}},
        {{9, 2, 9}, {0x04, 0x02}},
        {{40, 1}, {0x02, 0x00, 0x00, 0x00, 0x00, 0x01}},
        {{15, 14, 13, 12, 11, 10, 9, 8}, {0x00, 0xFF}},
    };
    for (const Case& c : cases) {
        BIT_ARRAY bits;
        for (int n : c.set)
            bits.Set(n);
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.set)));
        EXPECT_EQ(BytesOf(bits), c.bytes);
    }
}

TEST(BIT_ARRAY, StartsAndClearsEmpty) {
    BIT_ARRAY bits;
    EXPECT_EQ(bits.GetCount(), 0);
    EXPECT_EQ(bits.GetBytes(), nullptr);
    bits.Set(100000);
    // 100000 / 8 is 12500 with no remainder: bit 0 of the 12501st byte.
    EXPECT_EQ(bits.GetCount(), 12501);
    EXPECT_EQ(bits.GetBytes()[12500], 0x01);
    EXPECT_EQ(bits.Clear(), 0);
    EXPECT_EQ(bits.GetCount(), 0);
    EXPECT_EQ(bits.GetBytes(), nullptr);
    bits.Set(1);
    EXPECT_EQ(BytesOf(bits), std::vector<int>{0x02});
}

TEST(BIT_ARRAY, NegativeNumbersAreIgnored) {
    BIT_ARRAY bits;
    bits.Set(-1);
    EXPECT_EQ(bits.GetCount(), 0);
    bits.Set(4);
    bits.Set(-8);
    EXPECT_EQ(BytesOf(bits), std::vector<int>{0x10});
}
