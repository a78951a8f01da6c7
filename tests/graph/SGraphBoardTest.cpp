/*
 * Tests a graph board's adding, deleting, finding and selecting of boxes by direct calls, with no
 * mouse or key input. The fixture's board counts its select hook and can be told to refuse a
 * deletion, and the view's undo top shows whether a call recorded a step. Adding a box selects it
 * and so moves the hook count, which is why the counts are read just before the call under test
 * and compared with the value after it.
 */
#include "graph/SGraphBoard.h"

#include "GraphFixture.h"

using SGraphBoardTest = GraphFixture;

// Fixes the exact saved text: no spaces, and empty lists written as [] instead of being left out.
// nextid starts at 1, so a fresh board does not hand out 0 as an id.
TEST_F(SGraphBoardTest, FreshBoardSavesCompact) {
    EXPECT_EQ(Board().nextId, 1);
    EXPECT_EQ(Board().GetBoxCount(), 0);
    EXPECT_EQ(SaveBoard(), R"({"nextid":1,"data":"","x":0,"y":0,"sections":[],"boxes":[]})");
}

TEST_F(SGraphBoardTest, AddBoxWithoutUndoSelectsItAloneOnce) {
    // With no options set, adding boxes records no undo step, so the top index is still -1 at the
    // end.
    view.options = 0;
    SGraphBox* first = AddBox("a");
    int before = Board().selectCalls;
    SGraphBox* second = AddBox("b");
    EXPECT_EQ(Board().selectCalls, before + 1);
    EXPECT_EQ(Board().currentBox, second);
    ASSERT_EQ(Board().selection.GetCount(), 1);
    EXPECT_EQ(Board().selection[0], second);
    EXPECT_NE(first, second);
    EXPECT_EQ(view.GetUndoTop(), -1);
}

// With nothing selected the call returns without telling the select hook. When the board refuses
// the selection, the box stays but is no longer selected, and the hook's last value is null.
TEST_F(SGraphBoardTest, DeleteSelectionHooks) {
    SGraphBox* box = AddBox("a");
    Board().ClearSelection(false);
    int calls = Board().selectCalls;
    Board().DeleteSelection();
    EXPECT_EQ(Board().selectCalls, calls);
    Board().SelectBox(box, false);
    Board().refuseSelection = true;
    Board().DeleteSelection();
    EXPECT_EQ(Board().GetBoxCount(), 1);
    EXPECT_EQ(Board().selection.GetCount(), 0);
    EXPECT_EQ(Board().lastSelected, nullptr);
}

// The select hook runs once for the whole deletion, not once per box, and it is told null even
// when a refused box is left on the board.
TEST_F(SGraphBoardTest, DeletingTheSelectionTellsOnSelectOfNoneOnce) {
    struct CASE {
        const char* trace;
        bool refuseFirst; // CanDelete keeps the first selected box
        int left;
    };
    const CASE cases[] = {{"every box goes", false, 0}, {"one box is refused", true, 1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.trace);
        // The rows share one board, so it is emptied first and c.left counts the boxes of this row
        // alone.
        Board().Clear();
        SGraphBox* a = AddBox("a");
        SGraphBox* b = AddBox("b");
        SelectBoxes({a, b}, b);
        Board().refusedBox = c.refuseFirst ? a : nullptr;
        const int calls = Board().selectCalls;
        Board().DeleteSelection();
        EXPECT_EQ(Board().GetBoxCount(), c.left);
        EXPECT_EQ(Board().selection.GetCount(), 0);
        EXPECT_EQ(Board().currentBox, nullptr);
        EXPECT_EQ(Board().selectCalls, calls + 1);
        EXPECT_EQ(Board().lastSelected, nullptr);
    }
}

// Refusal is judged box by box: kept stays at index 0 while gone is deleted, and undo puts gone
// back behind it at index 1.
TEST_F(SGraphBoardTest, RefusedBoxStaysWhileOthersGo) {
    SGraphBox* kept = AddBox("kept");
    SGraphBox* gone = AddBox("gone");
    Board().refusedBox = kept;
    SelectBoxes({kept, gone});
    Board().DeleteSelection();
    ASSERT_EQ(Board().GetBoxCount(), 1);
    EXPECT_EQ(Board().GetBox(0), kept);
    // Undo brings back the deleted box only: the refused one is still there.
    view.Undo();
    ASSERT_EQ(Board().GetBoxCount(), 2);
    EXPECT_EQ(Board().GetBox(0), kept);
    EXPECT_STREQ(Board().GetBox(1)->name.GetText(), "gone");
}

// A link is held at both ends. Deleting b must therefore clear the targets and colours of a's
// outputs as well as the sources of inA, or a would be left pointing at plugs that no longer
// exist. A null box is answered with false.
TEST_F(SGraphBoardTest, DeletingLinkedBoxCleansOtherPlugs) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphPlug* out = AddPlug(a, SGraphPlug::kKindOutput);
    SGraphPlug* out2 = AddPlug(a, SGraphPlug::kKindOutput);
    SGraphPlug* in = AddPlug(b, SGraphPlug::kKindInput);
    SGraphPlug* back = AddPlug(b, SGraphPlug::kKindOutput);
    SGraphPlug* inA = AddPlug(a, SGraphPlug::kKindInput);
    ASSERT_TRUE(out->Link(in, false));
    ASSERT_TRUE(out2->Link(in, false));
    ASSERT_TRUE(back->Link(inA, false));
    EXPECT_TRUE(Board().DeleteBox(b, true));
    EXPECT_EQ(out->targets.GetCount(), 0);
    EXPECT_EQ(out2->linkColors.GetCount(), 0);
    EXPECT_EQ(inA->sources.GetCount(), 0);
    ExpectConsistent(Board());
    EXPECT_FALSE(Board().DeleteBox(nullptr, true));
}

// Name and text match without regard to case, and a null name or text is not compared, so the last
// row finds the box with no criteria at all. The skip box is passed over even when it matches.
TEST_F(SGraphBoardTest, FindBox) {
    SGraphBox* box = AddBox("Start");
    box->data = "Alpha";
    struct Case {
        int type;
        const char* name;
        const char* text;
        const SGraphBox* skip;
        SGraphBox* expected;
    } cases[] = {
        {0, "START", nullptr, nullptr, box},     {0, "start", "ALPHA", nullptr, box},
        {5, "Start", nullptr, nullptr, nullptr}, {0, "Start", nullptr, box, nullptr},
        {0, nullptr, "beta", nullptr, nullptr},  {0, nullptr, nullptr, nullptr, box},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(none)");
        EXPECT_EQ(Board().FindBox(c.type, c.name, c.text, c.skip), c.expected);
    }
}

// The lookup stops at the first id it cannot resolve: with a, 0, b it returns false and leaves
// just a in the list.
TEST_F(SGraphBoardTest, FindBoxesByIdsFailsOnZeroOrMissing) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SArray<int> ids;
    ids.Add(a->id);
    ids.Add(0);
    ids.Add(b->id);
    SArray<SGraphBox*> out;
    EXPECT_FALSE(Board().FindBoxesByIds(ids, out));
    EXPECT_EQ(out.GetCount(), 1);
    // The ids are now a, b, b. A repeated id gives a repeated entry, hence 3 and not 2.
    ids[1] = b->id;
    out.RemoveAll();
    EXPECT_TRUE(Board().FindBoxesByIds(ids, out));
    EXPECT_EQ(out.GetCount(), 3);
}

TEST_F(SGraphBoardTest, GetBoxOutsideCountIsNull) {
    AddBox("a");
    EXPECT_EQ(Board().GetBox(-1), nullptr);
    EXPECT_EQ(Board().GetBox(1), nullptr);
    EXPECT_NE(Board().GetBox(0), nullptr);
}

TEST_F(SGraphBoardTest, SelectSide) {
    SGraphBox* left = AddBox("l", 0, 0);
    SGraphBox* right = AddBox("r", 100, 0);
    Board().ClearSelection(false);
    int calls = Board().selectCalls;
    int top = view.GetUndoTop();
    // No box lies at or beyond 1000, so there is neither a hook call nor an undo step.
    Board().SelectSide(1000, false);
    EXPECT_EQ(Board().selectCalls, calls);
    EXPECT_EQ(view.GetUndoTop(), top);
    // The limit itself counts: right, at x = 100, is taken and left, at 0, is not.
    Board().SelectSide(100, false);
    EXPECT_EQ(Board().currentBox, right);
    EXPECT_EQ(view.GetUndoTop(), top + 1);
    // right is still selected from the call before; left joins it and becomes the current box.
    Board().SelectSide(100, true);
    EXPECT_EQ(Board().selection.GetCount(), 2);
    EXPECT_EQ(Board().currentBox, left);
}

// The wanted current box counts only if it is in the list. c is not, so the first entry a takes
// its place, and an empty list leaves no current box even though b is asked for.
TEST_F(SGraphBoardTest, SetSelectionPrefersListedCurrent) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphBox* c = AddBox("c");
    SArray<SGraphBox*> list;
    list.Add(a);
    list.Add(b);
    Board().SetSelection(list, c, false);
    EXPECT_EQ(Board().currentBox, a);
    Board().SetSelection(list, b, false);
    EXPECT_EQ(Board().currentBox, b);
    Board().SetSelection(SArray<SGraphBox*>(), b, false);
    EXPECT_EQ(Board().currentBox, nullptr);
}

TEST_F(SGraphBoardTest, BoundsOfBoxes) {
    SArray<SGraphBox*> list;
    EXPECT_EQ(SGraphBoard::GetBoxesBounds(list), REC2());
    list.Add(AddBox("", 10, 20));
    list.Add(AddBox("", 100, -5));
    REC2 expected;
    // Empty boxes are 50 by 41, so they span x 10 to 60 and 100 to 150, y 20 to 61 and -5 to 36.
    // The union starts at 10, -5 and is 140 wide and 66 high.
    expected.Set(10, -5, 100 + 50 - 10, 20 + 41 + 5);
    EXPECT_EQ(SGraphBoard::GetBoxesBounds(list), expected);
}
