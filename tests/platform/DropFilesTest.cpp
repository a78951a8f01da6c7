/*
 * Follows a handle for dropped files from its making, through reading by index, to its finish. The
 * second test leaves handles unfinished on purpose, to check that the number waiting is capped and
 * that the first one made gives way.
 */
#include "platform/DropFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DropFiles, ADropHoldsItsPathsAndPointUntilFinished) {
    HDROP drop = platform::MakeDrop({"\\tmp\\a.png", "\\tmp\\b\\"}, 12, -7);
    ASSERT_EQ(platform::DragQueryFileCount(drop), 2);
    EXPECT_EQ(platform::DragQueryFile(drop, 1), "\\tmp\\b\\");
    // Two paths have the indexes 0 and 1, so 2 is the first index past the end.
    EXPECT_EQ(platform::DragQueryFile(drop, 2), "");
    EXPECT_EQ(platform::DragQueryFile(drop, -1), "");
    int x = 0, y = 0;
    ASSERT_TRUE(platform::DragQueryPoint(drop, x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, -7);
    platform::DragFinish(drop);
    EXPECT_EQ(platform::DragQueryFileCount(drop), 0);
    EXPECT_FALSE(platform::DragQueryPoint(drop, x, y));
    platform::DragFinish(drop);
}

TEST(DropFiles, DropsNeverLetGoAreForgottenOnceEnoughNewerWait) {
    std::vector<HDROP> drops;
    // The <= makes one drop more than the cap, just enough to push out the first.
    for (int i = 0; i <= platform::kMaxPendingDrops; i++)
        drops.push_back(platform::MakeDrop({"\\x"}, i, 0));
    EXPECT_EQ(platform::DragQueryFileCount(drops.front()), 0);
    EXPECT_EQ(platform::DragQueryFileCount(drops.back()), 1);
    EXPECT_NE(drops.front(), drops.back());
    for (HDROP drop : drops)
        platform::DragFinish(drop);
}

} // namespace
