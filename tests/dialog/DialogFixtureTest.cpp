#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "core/formats/SJsonObj.h"

namespace {
using DialogFixtureProject = DialogFixture;
} // namespace

TEST_F(DialogFixtureProject, EditedDialogIsWrittenAndReadBackAsTheSameBoxes) {
    OpenTalk();
    ASSERT_EQ(Shape(), "1[2[5] 3 4] 6 7");
    SJsonObj* added = tree.NewBox(Box(3), /*choice=*/false);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(GetBoxId(added), 9);
    EXPECT_TRUE(tree.SetSpeaker(added, "O_KEY", /*refresh=*/true));
    tree.SelectBox(Box(4));
    tree.ToggleSelect(Box(2));
    EXPECT_TRUE(tree.ToggleMutualShow(Box(2)));
    EXPECT_TRUE(tree.MoveBranch(Box(6), Box(1), /*into=*/true));
    EXPECT_TRUE(tree.Paste(nullptr, PDialogTree::MakeClipboardRecord(Box(2), true).GetText()));
    EXPECT_TRUE(tree.DeleteBox(Box(7), /*refresh=*/true));
    EXPECT_EQ(Shape(), "1[2[5] 3[9] 4 6] 10[11]");
    EXPECT_STREQ(Box(2)->GetString("mutualShow").GetText(), "3 4");
    EXPECT_STREQ(Box(10)->GetString("mutualShow").GetText(), "3 4");
    tree.Save();
    const std::string edited = TextOf(project.FindAsset("D_TALK"));
    ASSERT_TRUE(project.SaveProject());
    tree.Reset();
    project.CloseProject();
    ASSERT_TRUE(project.OpenProject(Path("Talk\\Talk.varnok").c_str(), false));
    ASSERT_TRUE(tree.Load(project.FindAsset("D_TALK")));
    EXPECT_EQ(Shape(), "1[2[5] 3[9] 4 6] 10[11]");
    EXPECT_EQ(tree.GetNextId(), 12);
    // The project file leaves out empty members, which read back as absent.
    SJsonObj written;
    ASSERT_TRUE(written.Parse(edited.c_str(), nullptr));
    constexpr uint32_t kFileFlags = SJsonItem::SkipEmpty | SJsonItem::DeepEmpty;
    EXPECT_STREQ(written.ToString(kFileFlags).GetText(),
                 project.FindAsset("D_TALK")->ToString(kFileFlags).GetText());
}
