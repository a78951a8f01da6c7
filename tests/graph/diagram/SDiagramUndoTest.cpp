/*
 * Checks that undo and redo bring diagram boards back to the right boxes, links, positions and
 * selection. Changes are made through the board, which pushes records to the view, and UndoStep
 * and RedoStep then walk them. Box pointers are unsafe to keep across a step that removes the box,
 * so tests look boxes up again afterwards.
 */
#include "graph/diagram/SDiagramUndo.h"

#include "DiagramFixture.h"
#include "graph/diagram/SDiagramUndo_MoveBox.h"

using SDiagramUndoTest = DiagramFixture;

TEST_F(SDiagramUndoTest, DeleteLinkedBoxesUndoesAndRedoesAsOne) {
    SDiagramBox* a = AddBox("a");
    SDiagramBox* b = AddBox("b", 100);
    SDiagramBox* c = AddBox("c", 200);
    Board().Link(a, b);
    Board().Link(b, c);
    std::string before = SaveBoard();
    SelectBoxes({a, b});
    int top = view.GetUndoTop();
    // Link b to c goes too, although c stays, since it would lose an end. No links remain on the
    // board.
    EXPECT_EQ(Board().DeleteBoxes(Board().selection), 2);
    Board().ClearSelection(false);
    EXPECT_EQ(Board().GetLinkCount(), 0);
    EXPECT_TRUE(view.UndoStep());
    // Applying the records recorded nothing of their own.
    EXPECT_EQ(view.GetUndoTop(), top);
    // Sizes are compared instead of texts, so the restored boxes and links may come back in
    // another order.
    EXPECT_EQ(SaveBoard().size(), before.size());
    EXPECT_EQ(Board().GetLinkCount(), 2);
    EXPECT_EQ(Board().boxes.GetCount(), 3);
    // Undo also brings back the selection that was deleted, and redo empties it again.
    EXPECT_EQ(Board().selection.GetCount(), 2);
    EXPECT_TRUE(view.RedoStep());
    EXPECT_EQ(Board().boxes.GetCount(), 1);
    EXPECT_EQ(Board().GetLinkCount(), 0);
    EXPECT_EQ(Board().selection.GetCount(), 0);
    EXPECT_FALSE(view.RedoStep());
}

TEST_F(SDiagramUndoTest, NewBoxUndoRedo) {
    SDiagramBox* first = AddBox("first");
    SDiagramBox* box = AddBox("New Box", 40, 50);
    int id = box->id;
    EXPECT_TRUE(view.UndoStep());
    EXPECT_EQ(Board().boxes.GetCount(), 1);
    // With the new box gone, the current place falls back to the box that was there before it.
    EXPECT_EQ(Board().currentBox, first);
    EXPECT_TRUE(view.RedoStep());
    ASSERT_EQ(Board().boxes.GetCount(), 2);
    // Fetched again from the board, as undo took the first object away. The id has to match so
    // that other records can still find the box.
    SDiagramBox* back = Board().boxes[1];
    EXPECT_EQ(back->id, id);
    EXPECT_EQ(back->x, 40);
    EXPECT_EQ(back->y, 50);
    EXPECT_STREQ(back->value.GetText(), "New Box");
    EXPECT_EQ(Board().currentBox, back);
}

TEST_F(SDiagramUndoTest, PastedBoxesComeAndGoTogether) {
    const char* text =
        R"({"signature":"VNKDIAGM","boxes":[{"id":1},{"id":2,"x":60},{"id":3,"x":120}]})";
    // One paste is one undo step, however many boxes it holds, and redo gives the boxes their ids
    // 1, 2 and 3 again.
    ASSERT_TRUE(Board().Paste(nullptr, text));
    EXPECT_TRUE(view.UndoStep());
    EXPECT_EQ(Board().boxes.GetCount(), 0);
    EXPECT_TRUE(view.RedoStep());
    ASSERT_EQ(Board().boxes.GetCount(), 3);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(Board().boxes[i]->id, i + 1);
}

TEST_F(SDiagramUndoTest, MoveUndoRedo) {
    SDiagramBox* a = AddBox("a", 0, 0);
    SDiagramBox* b = AddBox("b", 100, 10);
    auto record = view.CreateUndo(SDiagramUndo::kMoveBox);
    auto* move = dynamic_cast<SDiagramUndo_MoveBox*>(record.get());
    ASSERT_NE(move, nullptr);
    // The record keeps three lists in step: entry i of ids, start and end describes the same box.
    // The starts must be taken before the move and the ends after it.
    for (SDiagramBox* box : {a, b}) {
        move->ids.Add(box->id);
        move->start.Add(VEC2{box->x, box->y});
    }
    SelectBoxes({a, b});
    Board().MoveBoxes(Board().selection, 7, -3);
    for (SDiagramBox* box : {a, b})
        move->end.Add(VEC2{box->x, box->y});
    // Ownership passes to the view here, so the raw move pointer must not be relied on from now
    // on.
    view.PushUndo(std::move(record));
    EXPECT_TRUE(view.UndoStep());
    EXPECT_EQ(b->x, 100);
    EXPECT_EQ(b->y, 10);
    EXPECT_TRUE(view.RedoStep());
    EXPECT_EQ(a->x, 7);
    EXPECT_EQ(a->y, -3);
}

TEST_F(SDiagramUndoTest, BreakAllLinksBringsBackExactlyThose) {
    SDiagramBox* a = AddBox("a");
    SDiagramBox* b = AddBox("b", 100);
    SDiagramBox* c = AddBox("c", 200);
    SDiagramBox* d = AddBox("d", 300);
    Board().Link(a, b);
    Board().Link(a, c);
    Board().Link(c, d);
    EXPECT_TRUE(Board().RemoveBoxLinks(a));
    // The link between c and d does not touch a and has to survive. Undo brings back two links, 1
    // to 3, and redo removes just those two.
    EXPECT_EQ(Board().GetLinkCount(), 1);
    EXPECT_TRUE(view.UndoStep());
    EXPECT_EQ(Board().GetLinkCount(), 3);
    EXPECT_TRUE(view.RedoStep());
    EXPECT_EQ(Board().GetLinkCount(), 1);
    // Asked in the reverse order of linking, as a link has no direction.
    EXPECT_TRUE(Board().IsLinked(d, c));
}

TEST_F(SDiagramUndoTest, SelectionUndo) {
    SDiagramBox* a = AddBox("a");
    SDiagramBox* b = AddBox("b");
    Board().SelectOnly(a, true);
    int calls = Board().selectCalls;
    EXPECT_TRUE(view.UndoStep());
    // The box added last was current before the change. Undo returns to it and tells the selection
    // hook exactly once.
    EXPECT_EQ(Board().currentBox, b);
    EXPECT_EQ(Board().selectCalls, calls + 1);
}

TEST_F(SDiagramUndoTest, StackDepthAndCut) {
    // With the options off, adding the box leaves no record that a long run of undo steps could
    // reach.
    view.options = 0;
    SDiagramBox* box = AddBox("a");
    view.options = SGuiDiagram::kDefaultOptions;
    // Switching between the box and nothing makes each selection differ from the one before. Of
    // 130 records the stack keeps 128, so the two oldest are lost.
    for (int i = 0; i < 130; i++)
        Board().SelectOnly(i % 2 ? box : nullptr, true);
    int steps = 0;
    while (view.UndoStep())
        steps++;
    EXPECT_EQ(steps, 128);
    view.RedoStep();
    view.RedoStep();
    view.UndoStep();
    // A new record while redo steps are still waiting discards them.
    Board().SelectOnly(nullptr, true);
    EXPECT_FALSE(view.RedoStep());
    view.options = SGuiDiagram::kOptionEdit;
    // Records are still on the stack, but without the undo option a step is refused.
    EXPECT_FALSE(view.UndoStep());
}
