/*
 * Tests the view's undo history: its size limit, how new edits cut off redo, and whether records
 * for moves, deletions, links, plugs and new boxes go back and forth correctly. With options at 0
 * nothing is recorded, and tests use this to prepare a board without filling the history. UndoStep
 * and RedoStep take single records, while Undo and Redo take a whole edit. Boxes and plugs that
 * come back are new objects with their old ids, so tests look them up again.
 */
#include "GraphFixture.h"
#include "graph/SGraphUndo_MoveBox.h"
#include "graph/SGraphUndo_RemovePlug.h"

using GraphUndoTest = GraphFixture;

namespace {

// Records a move of the box by one pixel, as a drag would.
void MoveBox(SGraphBoard& board, SGraphBox* box) {
    SArray<SGraphBox*> list;
    list.Add(box);
    // The record must begin before the box moves, as it holds the old position; EndMoveUndo takes
    // it over once the new one is set.
    auto record = board.BeginMoveUndo(true, &list);
    box->x++;
    box->UpdateLayout();
    board.EndMoveUndo(std::move(record), &list);
}

} // namespace

TEST_F(GraphUndoTest, StackKeepsTheLast128) {
    // The box is added unrecorded, so that the history holds moves alone.
    view.options = 0;
    SGraphBox* box = AddBox("a");
    view.options = SGuiGraph::kDefaultOptions;
    for (int i = 0; i < 130; i++)
        MoveBox(Board(), box);
    EXPECT_EQ(box->x, 130);
    int steps = 0;
    while (view.UndoStep())
        steps++;
    // Of 130 moves the oldest two have dropped out, so undoing everything ends at x = 130 - 128 =
    // 2, not at 0.
    EXPECT_EQ(steps, 128);
    EXPECT_EQ(box->x, 2);
    while (view.RedoStep())
        steps--;
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(box->x, 130);
}

TEST_F(GraphUndoTest, PushAfterUndoCutsTheRedoHistory) {
    view.options = 0;
    SGraphBox* box = AddBox("a");
    view.options = SGuiGraph::kDefaultOptions;
    for (int i = 0; i < 3; i++)
        MoveBox(Board(), box);
    view.Undo();
    view.Undo();
    // Three moves reach 3, two undos go back to 1, and this move gives 2. The two undone moves can
    // no longer be redone.
    MoveBox(Board(), box);
    EXPECT_FALSE(view.RedoStep());
    EXPECT_EQ(box->x, 2);
}

TEST_F(GraphUndoTest, WithoutRecordingNothingIsRecorded) {
    view.options = 0;
    SGraphBox* box = AddBox("a");
    MoveBox(Board(), box);
    Board().SelectBox(nullptr, true);
    // -1 is the top of an empty history.
    EXPECT_EQ(view.GetUndoTop(), -1);
    EXPECT_FALSE(view.UndoStep());
}

TEST_F(GraphUndoTest, DeleteLinkedBoxesAndUndoAsOne) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphBox* c = AddBox("c");
    SGraphPlug* aOut = AddPlug(a, SGraphPlug::kKindOutput);
    SGraphPlug* bIn = AddPlug(b, SGraphPlug::kKindInput);
    SGraphPlug* bOut = AddPlug(b, SGraphPlug::kKindOutput);
    SGraphPlug* cIn = AddPlug(c, SGraphPlug::kKindInput);
    aOut->Link(bIn, false);
    bOut->Link(cIn, false);
    // The ids are noted now because the deletion takes these plugs away. Box c stays, so cIn can
    // be used throughout.
    const int aOutId = aOut->id, bInId = bIn->id, bOutId = bOut->id;
    SelectBoxes({a, b}, a);
    view.Delete();
    EXPECT_EQ(Board().GetBoxCount(), 1);
    EXPECT_EQ(cIn->GetLinkCount(), 0);
    view.Undo();
    ASSERT_EQ(Board().GetBoxCount(), 3);
    EXPECT_EQ(Board().selection.GetCount(), 2);
    // Both kinds of link must return: the one between two deleted boxes and the one to a box that
    // stayed.
    EXPECT_TRUE(Board().FindPlug(aOutId)->IsLinkedTo(Board().FindPlug(bInId)));
    EXPECT_TRUE(Board().FindPlug(bOutId)->IsLinkedTo(cIn));
    ExpectConsistent(Board());
    view.Redo();
    EXPECT_EQ(Board().GetBoxCount(), 1);
    EXPECT_EQ(Board().selection.GetCount(), 0);
    EXPECT_EQ(cIn->GetLinkCount(), 0);
}

TEST_F(GraphUndoTest, RedoingADeletionTellsOnSelectOfNone) {
    SGraphBox* a = AddBox("a");
    SelectBoxes({a}, a);
    view.Delete();
    view.Undo();
    ASSERT_EQ(Board().GetBoxCount(), 1);
    ASSERT_EQ(Board().lastSelected, Board().GetBox(0));
    // Redo must report the empty selection exactly once, hence the count before it.
    const int calls = Board().selectCalls;
    view.Redo();
    EXPECT_EQ(Board().GetBoxCount(), 0);
    EXPECT_EQ(Board().selectCalls, calls + 1);
    EXPECT_EQ(Board().lastSelected, nullptr);
}

TEST_F(GraphUndoTest, CreationUndoneAndRedoneKeepsIds) {
    SGraphBox* a = AddBox("a");
    int id = a->id;
    view.Undo();
    EXPECT_EQ(Board().GetBoxCount(), 0);
    view.Redo();
    ASSERT_EQ(Board().GetBoxCount(), 1);
    // Later records can find a box by its id, so a redone creation must not hand out a new one.
    EXPECT_EQ(Board().GetBox(0)->id, id);
    EXPECT_EQ(Board().currentBox, Board().GetBox(0));
}

TEST_F(GraphUndoTest, LinkRecordSkipsMissingPlugs) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphPlug* out = AddPlug(a, SGraphPlug::kKindOutput);
    SGraphPlug* in = AddPlug(b, SGraphPlug::kKindInput);
    out->Link(in, true);
    // The plug goes without a record, so the link record on top now names a plug that no longer
    // exists. Undoing it still counts as a step.
    view.options = 0;
    a->RemovePlug(out);
    view.options = SGuiGraph::kDefaultOptions;
    EXPECT_TRUE(view.UndoStep());
    EXPECT_EQ(in->GetLinkCount(), 0);
}

TEST_F(GraphUndoTest, PlugRecordsTakeOutAndPutBack) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphPlug* first = AddPlug(a, SGraphPlug::kKindInput);
    SGraphPlug* out = AddPlug(a, SGraphPlug::kKindOutput, "out");
    SGraphPlug* in = AddPlug(b, SGraphPlug::kKindInput);
    out->Link(in, false);
    auto record = view.CreateUndo(SGraphUndo::kRemovePlug);
    // record keeps ownership; removal is only a typed view of it for filling in the fields, and is
    // not used after the push.
    auto* removal = dynamic_cast<SGraphUndo_RemovePlug*>(record.get());
    ASSERT_NE(removal, nullptr);
    removal->boxId = a->id;
    removal->plugId = out->id;
    removal->plugIndex = 1;
    SArray<SGraphBox*> scope;
    // The plug has to be saved before RemovePlug, while its link to b is still there to be stored.
    out->Save(removal->plug, scope, /*withSources=*/true);
    ASSERT_TRUE(a->RemovePlug(out));
    view.PushUndo(std::move(record));
    view.Undo();
    ASSERT_EQ(a->plugs.GetCount(), 2);
    // The restored plug goes back to index 1, behind the first one, which was never replaced.
    EXPECT_EQ(a->plugs[0], first);
    EXPECT_STREQ(a->plugs[1]->name.GetText(), "out");
    EXPECT_TRUE(a->plugs[1]->IsLinkedTo(in));
    view.Redo();
    EXPECT_EQ(a->plugs.GetCount(), 1);
    EXPECT_EQ(in->GetLinkCount(), 0);
    ExpectConsistent(Board());
}
