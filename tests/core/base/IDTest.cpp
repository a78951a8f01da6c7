/*
 * Checks the starting value, assignment, and how arrays fill, sort and search these values.
 */
#include "core/base/ID.h"

#include <gtest/gtest.h>

#include "core/containers/SArray.h"

TEST(ID, StartsAtNoneAndCopiesItsValue) {
    ID id;
    EXPECT_EQ(id.value, 0u);
    ID source(4000000000u);
    EXPECT_EQ(&id.Assign(source), &id);
    EXPECT_EQ(id, source);
}

TEST(ID, NewArraySlotsHoldNone) {
    SArray<ID> ids;
    ids.Add(ID(40));
    ids.SetSize(10, /*keep=*/true);
    EXPECT_EQ(ids[0], ID(40));
    for (int i = 1; i < 10; i++)
        EXPECT_EQ(ids[i].value, 0u);
}

TEST(ID, ArraysOrderIdentifiersAsUnsignedNumbers) {
    SArray<ID> ids;
    // Read as signed, 0xFFFFFFFF would be -1 and sort first; unsigned, the order is 31, 32, 40,
    // 0xFFFFFFFF, which puts 40 at index 2.
    for (uint32_t value : {40u, 0xFFFFFFFFu, 31u, 32u})
        ids.Add(ID(value));
    ids.SortAll();
    EXPECT_EQ(ids[0], ID(31));
    EXPECT_EQ(ids[3], ID(0xFFFFFFFFu));
    EXPECT_EQ(ids.FindSorted(ID(40)), 2);
}
