/*
 * Checks that a buffer of fixed capacity takes appended bytes whole or not at all, and shows them
 * in order.
 */
#include "platform/MappedBuffer.h"

#include <gtest/gtest.h>

#include <string>

// Appends fill the buffer up to its capacity and not a byte beyond.
TEST(MappedBuffer, HoldsUpToItsCapacity) {
    platform::MappedBuffer buffer(10);
    ASSERT_TRUE(buffer.IsReserved());
    EXPECT_TRUE(buffer.Append("abcd", 4));
    EXPECT_TRUE(buffer.Append("", 0));
    // Seven more would make 11 bytes of 10. The refusal must leave the four held bytes as they
    // are, so that the six that follow fit exactly.
    EXPECT_FALSE(buffer.Append("efghijk", 7));
    EXPECT_TRUE(buffer.Append("efghij", 6));
    EXPECT_FALSE(buffer.Append("k", 1));
    EXPECT_EQ(buffer.GetView(), "abcdefghij");
}

// Tens of megabytes fill without a copy of what came before.
TEST(MappedBuffer, LargeContentKeepsEveryByte) {
    constexpr std::size_t kSize = std::size_t(40) << 20;
    platform::MappedBuffer buffer(kSize);
    ASSERT_TRUE(buffer.IsReserved());
    std::string piece(65536, 0);
    for (std::size_t at = 0; at < kSize; at += piece.size()) {
        // The 640 pieces cycle through 26 letters, so neighbours differ and a piece put in its
        // neighbour's place shows in the check below.
        piece.assign(piece.size(), char('a' + at / piece.size() % 26));
        ASSERT_TRUE(buffer.Append(piece.data(), piece.size()));
    }
    const std::string_view held = buffer.GetView();
    ASSERT_EQ(held.size(), kSize);
    for (std::size_t at = 0; at < kSize; at += piece.size())
        ASSERT_EQ(held[at + 1], char('a' + at / piece.size() % 26)) << at;
}

TEST(MappedBuffer, NoCapacityHoldsNothing) {
    platform::MappedBuffer empty(0);
    EXPECT_FALSE(empty.IsReserved());
    EXPECT_FALSE(empty.Append("a", 1));
    EXPECT_TRUE(empty.GetView().empty());
}
