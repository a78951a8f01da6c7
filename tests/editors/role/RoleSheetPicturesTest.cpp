/*
 * Shows the sheet for a few typical selections, saves a picture of each and checks some cells or
 * headings beside it. Walk builds a filled node for the first two tests; the others call Node
 * directly. Every test goes through Select, so the sheet is already filled when the picture is
 * painted.
 */
#include <gtest/gtest.h>

#include "editors/role/RoleSheetTest.h"
#include "gui/list/SGuiListPropertyGui.h"
#include "roles/RoleTypes.h"

// The sheet as the author sees it; VARNOK_PICTURES saves each picture.
class RoleSheetPicturesTest : public RoleSheetTest {
protected:
    PRoleBox* Walk(const char* scene, const char* x) {
        // Everything but scene and px is fixed, so two nodes of the same scene can differ in px
        // alone.
        return Node(kRoleActionWalk, "Walk to the well",
                    {{"scene", scene},
                     {"obj", "O_KEY"},
                     {"cell", "porch"},
                     {"px", x},
                     {"py", "40"},
                     {"anim", "WALK"},
                     {"dir", "LEFT"},
                     {"straight", "True"},
                     {"duration", "$time"}});
    }
};

TEST_F(RoleSheetPicturesTest, WalkAction) {
    Select({Walk("S_YARD", "120")});
    Picture("RoleSheetWalk");
    EXPECT_EQ(Row("duration").value, "$time");
    EXPECT_EQ(Row("cell").value, "porch");
}

TEST_F(RoleSheetPicturesTest, TwoWalksWithAMixedRow) {
    Select({Walk("S_YARD", "120"), Walk("S_YARD", "300")});
    Picture("RoleSheetTwoWalks");
    // 120 and 300 differ, so the cell shows the mark for mixed values; py is 40 in both nodes and
    // is shown as it is.
    EXPECT_EQ(Row("px").value, "{...}");
    EXPECT_EQ(Row("py").value, "40");
}

TEST_F(RoleSheetPicturesTest, EventWithItsTwoGroups) {
    PRoleBox* event = Node(kRoleEventCell, "Reach the porch",
                           {{"scene", "S_YARD"}, {"obj", "O_KEY"}, {"cell", "porch"}});
    Select({event});
    Picture("RoleSheetEvent");
    // The first heading is the node's own name.
    EXPECT_EQ(Headings(), (std::vector<std::string>{"Reach the porch", "Event options",
                                                    "Only if the specified parameters match"}));
}

TEST_F(RoleSheetPicturesTest, OpenSceneDropDownWithTags) {
    Select({Node(kRoleActionAnim, "Turn", {{"scene", "S_YARD"}})});
    window.Paint();
    // The search has to be recursive because value rows lie under the headings, not directly under
    // the root.
    const ID row = grid->FindItemByKey("scene", SGuiList::kSecond, SGuiList::kRoot,
                                       /*recursive=*/true, /*matchCase=*/true);
    SGuiListSub* cell = grid->GetValueCell(row);
    ASSERT_NE(cell, nullptr);
    cell->OpenEditor();
    ASSERT_NE(cell->editor, nullptr);
    cell->editor->Paint();
    Picture("RoleSheetSceneList");
    // The drop-down draws through its own gpu, so its picture is read from there and not from the
    // window's.
    SavePicture(*ReadAll(cell->editor->gpu), "RoleSheetSceneListPopup");
    EXPECT_EQ(Row("scene").choices,
              (std::vector<std::string>{"", "S_HALL", "S_YARD", "@outside"}));
}
