#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "core/formats/SJsonObj.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"

namespace {
// A box, its child and grandchild, with more below and beside them.
constexpr const char* kNested = R"({"id":1,"sentences":[{"id":2,"sentences":[{"id":3,)"
                                R"("sentences":[{"id":4}]}]},{"id":5}]},{"id":6})";

class DialogFaults : public DialogFixture {
protected:
    // The boxes of the ids, in the order given.
    std::vector<SJsonObj*> Boxes(const std::vector<int>& ids) const {
        std::vector<SJsonObj*> boxes;
        for (int id : ids)
            boxes.push_back(Box(id));
        return boxes;
    }
    // A chain of new boxes, each under the last, from a new top-level box down to
    // the level given; answers its last box.
    SJsonObj* MakeChain(int levels) {
        SJsonObj* last = nullptr;
        for (int level = 1; level <= levels; level++)
            last = tree.NewBox(last, /*choice=*/false);
        return last;
    }
    int DeepestLevel() const {
        int deepest = 0;
        WalkBoxes(tree.GetRoot(), [&](SJsonObj*, const BOX_PLACE& place) {
            deepest = std::max(deepest, place.level);
            return true;
        });
        return deepest;
    }
};
} // namespace

TEST_F(DialogFaults, DeletingBranchesInsideOtherListedBranchesFreesEachBoxOnce) {
    struct CASE {
        std::vector<int> listed;
        const char* shape;
        std::vector<std::string> calls;
    };
    const CASE cases[] = {
        {{1, 2, 3}, "6", {"Removed 1 2 3 4 5", "ShowTexts none", "Modified"}},
        {{3, 2, 1}, "6", {"Removed 1 2 3 4 5", "ShowTexts none", "Modified"}},
        {{3, 3, 6}, "1[2 5]", {"Removed 3 4", "Removed 6", "ShowTexts none", "Modified"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.shape);
        LoadBoxes(kNested);
        tree.SelectAll();
        host.calls.clear();
        host.removed.clear();
        EXPECT_TRUE(tree.DeleteBranches(Boxes(c.listed)));
        EXPECT_EQ(Shape(), c.shape);
        EXPECT_EQ(host.TakeCalls(), c.calls);
        std::vector<const SJsonObj*> removed = host.removed;
        std::sort(removed.begin(), removed.end());
        EXPECT_EQ(std::adjacent_find(removed.begin(), removed.end()), removed.end());
        EXPECT_TRUE(tree.GetSelection().empty());
    }
    // The selection itself, as the view passes it.
    LoadBoxes(kNested);
    for (int id : {3, 1, 2})
        tree.ToggleSelect(Box(id));
    EXPECT_TRUE(tree.DeleteBranches(tree.GetSelection()));
    EXPECT_EQ(Shape(), "6");
    EXPECT_FALSE(tree.DeleteBranches({}));
}

TEST_F(DialogFaults, DeletingBoxesInsideOtherListedBoxesDeletesEachOnce) {
    LoadBoxes(kNested);
    EXPECT_TRUE(tree.DeleteBoxes(Boxes({1, 2, 3, 2})));
    EXPECT_EQ(Shape(), "4 5 6");
    EXPECT_EQ(host.TakeCalls(), (std::vector<std::string>{"Removed 1", "Removed 2", "Removed 3",
                                                          "ShowTexts none", "Modified"}));
}

TEST_F(DialogFaults, NoBoxGoesBelowTheDeepestLevelAndTheProjectSaves) {
    OpenTalk();
    SJsonObj* last = MakeChain(kMaxBoxLevel);
    SJsonObj* above = Box(GetBoxId(last) - 1);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(DeepestLevel(), kMaxBoxLevel);
    SJsonObj* dialog = project.FindAsset("D_TALK");
    const std::string made = TextOf(dialog);
    const int nextId = tree.GetNextId();
    const std::string leaf = PDialogTree::MakeClipboardRecord(Box(4), false).GetText();
    const std::string branch = PDialogTree::MakeClipboardRecord(Box(2), true).GetText();
    EXPECT_EQ(tree.NewBox(last, /*choice=*/false), nullptr);
    EXPECT_FALSE(tree.MoveBranch(Box(2), last, /*into=*/true));
    EXPECT_FALSE(tree.MoveBranch(Box(2), last, /*into=*/false));
    EXPECT_FALSE(tree.MoveBranch(Box(4), last, /*into=*/true));
    EXPECT_FALSE(tree.MoveBox(Box(1), last, /*into=*/true));
    EXPECT_FALSE(tree.Paste(last, leaf.c_str()));
    EXPECT_FALSE(tree.Paste(above, branch.c_str()));
    EXPECT_EQ(TextOf(dialog), made);
    EXPECT_EQ(tree.GetNextId(), nextId);
    // What stays within the levels is done.
    EXPECT_TRUE(tree.Paste(above, leaf.c_str()));
    EXPECT_TRUE(tree.MoveBranch(Box(4), last, /*into=*/false));
    EXPECT_TRUE(tree.MoveBox(Box(1), above, /*into=*/true));
    EXPECT_EQ(DeepestLevel(), kMaxBoxLevel);
    tree.Save();
    const std::string saved =
        dialog->ToString(SJsonItem::SkipEmpty | SJsonItem::DeepEmpty).GetText();
    ASSERT_TRUE(project.SaveProject());
    tree.Reset();
    project.CloseProject();
    ASSERT_TRUE(project.OpenProject(Path("Talk\\Talk.varnok").c_str(), false));
    ASSERT_TRUE(tree.Load(project.FindAsset("D_TALK")));
    EXPECT_EQ(TextOf(project.FindAsset("D_TALK")), saved);
    EXPECT_EQ(DeepestLevel(), kMaxBoxLevel);
}
