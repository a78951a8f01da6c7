#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "core/formats/SJsonObj.h"

namespace {
// 1[2 3[4 5] 6] 7[8]: siblings, chains and another branch.
constexpr const char* kBranchBoxes =
    R"({"id":1,"sentences":[{"id":2},{"id":3,"sentences":[{"id":4},)"
    R"({"id":5}]},{"id":6}]},{"id":7,"sentences":[{"id":8}]})";

class PDialogTreeSelect : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        LoadBoxes(kBranchBoxes);
    }
};
} // namespace

TEST_F(PDialogTreeSelect, RangeTakesTheFirstCandidateThatApplies) {
    struct CASE {
        const char* name;
        int main; // selected after box 5
        int box;
        std::vector<int> selection;
        int mainAfter;
        bool changed;
    };
    const CASE cases[] = {
        {"(a) siblings from the main box", 2, 6, {2, 3, 6}, 2, true},
        {"(a) the main box itself", 3, 3, {3}, 3, true},
        {"(b) siblings up to the main box", 6, 2, {2, 3, 6}, 2, true},
        {"(c) chain down from the main box", 1, 5, {1, 3, 5}, 1, true},
        {"(d) chain down to the main box", 4, 1, {1, 3, 4}, 1, true},
        {"top-level siblings", 7, 1, {1, 7}, 1, true},
        {"another branch", 4, 8, {4, 5}, 4, false},
        {"a cousin", 2, 4, {2, 5}, 2, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Select({5, c.main});
        tree.SelectRange(Box(c.box));
        EXPECT_EQ(Ids(tree.GetSelection()), c.selection);
        EXPECT_EQ(MainId(), c.mainAfter);
        const std::string shown = "ShowTexts " + std::to_string(c.mainAfter);
        EXPECT_EQ(host.TakeCalls(),
                  c.changed ? std::vector<std::string>{shown} : std::vector<std::string>{});
    }
    tree.ClearSelection();
    tree.SelectRange(Box(2));
    EXPECT_TRUE(tree.GetSelection().empty());
}

TEST_F(PDialogTreeSelect, ToggleSelect) {
    struct CASE {
        const char* name;
        std::vector<int> before; // the last is the main box
        int toggled;
        std::vector<int> selection;
        int main;
        const char* shown; // what the page is told to show, or null
    };
    const CASE cases[] = {
        {"an unselected box joins as the main box", {2, 6}, 4, {2, 4, 6}, 4, "4"},
        {"a selected box that is not the main box leaves", {2, 4, 6}, 4, {2, 6}, 6, nullptr},
        {"the main box among three: the first in document order", {6, 4, 2}, 2, {4, 6}, 4, "4"},
        {"the only selected box clears", {3}, 3, {}, 0, "none"},
        {"null clears", {3, 5}, 0, {}, 0, "none"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.before);
        tree.ToggleSelect(c.toggled ? Box(c.toggled) : nullptr);
        EXPECT_EQ(Ids(tree.GetSelection()), c.selection);
        EXPECT_EQ(MainId(), c.main);
        for (int id : c.selection)
            EXPECT_TRUE(tree.IsSelected(Box(id)));
        EXPECT_EQ(host.TakeCalls(),
                  c.shown ? std::vector<std::string>{std::string("ShowTexts ") + c.shown}
                          : std::vector<std::string>{});
    }
}

TEST_F(PDialogTreeSelect, SelectAllMakesTheFirstTopLevelBoxMain) {
    tree.SelectAll();
    EXPECT_EQ(Ids(tree.GetSelection()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(MainId(), 1);
    EXPECT_EQ(host.TakeCalls(), std::vector<std::string>{"ShowTexts 1"});
    LoadBoxes("");
    tree.SelectAll();
    EXPECT_TRUE(tree.GetSelection().empty());
    EXPECT_EQ(MainId(), 0);
    EXPECT_EQ(host.TakeCalls(), std::vector<std::string>{"ShowTexts none"});
}

TEST_F(PDialogTreeSelect, SelectionKeepsDocumentOrderThroughMoves) {
    Select({8, 2, 5});
    EXPECT_EQ(Ids(tree.GetSelection()), (std::vector<int>{2, 5, 8}));
    ASSERT_TRUE(tree.MoveBranch(Box(7), Box(1), /*into=*/false));
    EXPECT_EQ(Ids(tree.GetSelection()), (std::vector<int>{8, 2, 5}));
    ASSERT_TRUE(tree.MoveBox(Box(3), Box(2), /*into=*/false));
    EXPECT_EQ(Shape(), "7[8] 1[3 2 4 5 6]");
    EXPECT_EQ(Ids(tree.GetSelection()), (std::vector<int>{8, 2, 5}));
    EXPECT_EQ(MainId(), 5);
}

TEST_F(PDialogTreeSelect, SingleSelectionKeepsALargerSelection) {
    Select({2, 4});
    tree.SelectBox(Box(2));
    EXPECT_EQ(Ids(tree.GetSelection()), (std::vector<int>{2, 4}));
    EXPECT_EQ(MainId(), 2);
    tree.SelectBox(Box(2));
    tree.SelectBox(Box(7));
    EXPECT_EQ(Ids(tree.GetSelection()), std::vector<int>{7});
    EXPECT_EQ(MainId(), 7);
    EXPECT_EQ(host.TakeCalls(), (std::vector<std::string>{"ShowTexts 2", "ShowTexts 7"}));
    tree.SelectBox(tree.GetRoot());
    EXPECT_EQ(MainId(), 7);
    tree.SelectBox(nullptr);
    EXPECT_TRUE(tree.GetSelection().empty());
    EXPECT_EQ(host.TakeCalls(), std::vector<std::string>{"ShowTexts none"});
}

TEST_F(PDialogTreeSelect, DeletingSelectedBoxesKeepsTheSelectionWhole) {
    Select({2, 3, 7});
    ASSERT_TRUE(tree.DeleteBranch(Box(7), /*refresh=*/false));
    EXPECT_EQ(Ids(tree.GetSelection()), (std::vector<int>{2, 3}));
    EXPECT_EQ(MainId(), 2);
    ASSERT_TRUE(tree.DeleteBox(Box(3), /*refresh=*/false));
    EXPECT_EQ(Ids(tree.GetSelection()), std::vector<int>{2});
    EXPECT_EQ(host.TakeCalls(), (std::vector<std::string>{"Removed 7 8", "Removed 3"}));
}
