#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogFixture.h"
#include "core/formats/SJsonObj.h"

namespace {
// Three choices under a sentence, a choice whose group lists 4, a sentence.
constexpr const char* kChoiceBoxes =
    R"({"id":1,"sentences":[{"id":2,"choice":true},{"id":3,"choice":true},{"id":4,"choice":true}]},)"
    R"({"id":5,"choice":true,"mutualShow":"4"},{"id":6})";

class PDialogTreeMutualShow : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        LoadBoxes(kChoiceBoxes);
    }
};
} // namespace

TEST_F(PDialogTreeMutualShow, ToggledTwiceRestoresTheGroupAndVisibility) {
    struct CASE {
        const char* name;
        int choice;
        const char* linked;   // the choice once linked
        const char* unlinked; // once unlinked again
    };
    const CASE cases[] = {
        {"no other group lists it", 3, R"({"id":3,"choice":true,"hidden":true})",
         R"({"id":3,"choice":true,"hidden":false})"},
        {"box 5 lists it too", 4, R"({"id":4,"choice":true,"hidden":true})",
         R"({"id":4,"choice":true,"hidden":true})"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBoxes(kChoiceBoxes);
        Select({c.choice, 2});
        EXPECT_TRUE(tree.ToggleMutualShow(Box(2)));
        EXPECT_STREQ(Box(2)->GetString("mutualShow").GetText(), std::to_string(c.choice).c_str());
        EXPECT_EQ(TextOf(Box(c.choice)), c.linked);
        EXPECT_TRUE(tree.ToggleMutualShow(Box(2)));
        EXPECT_EQ(TextOf(Box(2)), R"({"id":2,"choice":true,"mutualShow":""})");
        EXPECT_EQ(TextOf(Box(c.choice)), c.unlinked);
        EXPECT_EQ(host.TakeCalls(),
                  (std::vector<std::string>{"RefreshSheet", "Modified", "Repaint", "RefreshSheet",
                                            "Modified", "Repaint"}));
    }
}

TEST_F(PDialogTreeMutualShow, OnlyOtherSelectedChoicesAreToggled) {
    Box(2)->SetString("mutualShow", "3,0;x 7");
    Select({6, 4, 2});
    EXPECT_TRUE(tree.ToggleMutualShow(Box(2)));
    // The group is written back in the editor's own form.
    EXPECT_STREQ(Box(2)->GetString("mutualShow").GetText(), "3 7 4");
    EXPECT_EQ(TextOf(Box(6)), R"({"id":6})");
    Select({6, 2});
    EXPECT_FALSE(tree.ToggleMutualShow(Box(2)));
    tree.ClearSelection();
    host.calls.clear();
    EXPECT_FALSE(tree.ToggleMutualShow(Box(2)));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_STREQ(Box(2)->GetString("mutualShow").GetText(), "3 7 4");
}

TEST_F(PDialogTreeMutualShow, OwnersAndTheirOtherMembers) {
    Box(2)->SetString("mutualShow", "4 3 99");
    Box(4)->SetString("mutualShow", "4");
    std::vector<SJsonObj*> owners;
    std::vector<std::vector<SJsonObj*>> groups;
    EXPECT_TRUE(tree.FindMutualShowOwners(Box(4), &owners, &groups, nullptr));
    EXPECT_EQ(Ids(owners), (std::vector<int>{2, 5}));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (std::vector<SJsonObj*>{Box(3), nullptr}));
    EXPECT_TRUE(groups[1].empty());
    owners.clear();
    EXPECT_TRUE(tree.FindMutualShowOwners(Box(4), &owners, nullptr, Box(1)));
    EXPECT_EQ(Ids(owners), std::vector<int>{2});
    EXPECT_TRUE(tree.FindMutualShowOwners(Box(3), nullptr, nullptr, nullptr));
    EXPECT_FALSE(tree.FindMutualShowOwners(Box(6), nullptr, nullptr, nullptr));
    EXPECT_FALSE(tree.FindMutualShowOwners(Box(3), nullptr, nullptr, Box(5)));
}
