/*
 * Checks the diagram board's own rules by direct calls: what loading repairs, how links are kept,
 * how boxes are sized, and what paste, delete and selection change. Expected texts are compared in
 * full, so key order and default values in the saved form are part of what is tested. Undo is seen
 * here just through the height of the record stack.
 */
#include "graph/diagram/SDiagramBoard.h"

#include "DiagramFixture.h"

using SDiagramBoardTest = DiagramFixture;

// A counter that is zero, negative, missing or not a number loads as 1, the first id to be given
// out.
TEST_F(SDiagramBoardTest, EmptyBoardAndCounter) {
    for (const char* text : {R"({"nextid":0})", R"({"nextid":-3})", "{}", R"({"nextid":"7"})"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(LoadBoard(text));
        EXPECT_EQ(SaveBoard(), R"({"nextid":1,"data":"","x":0,"y":0,"boxes":[],"links":[]})");
    }
}

// Of five entries one link survives. The pair 3, 2 is stored as 2, 3; the second entry repeats it,
// so its p of 9 is dropped; a link to itself, one to the unknown id 77 and a plain string are
// skipped. Boxes keep their loaded order.
TEST_F(SDiagramBoardTest, LinkSavesOnceWithTheSmallerIdFirst) {
    ASSERT_TRUE(LoadBoard(
        R"({"nextid":4,"boxes":[{"id":3,"value":"B","x":100},{"id":2,"value":"A"}],)"
        R"("links":[{"a":3,"b":2},{"a":2,"b":3,"p":9},{"a":2,"b":2},{"a":2,"b":77},"x"]})"));
    EXPECT_EQ(Board().GetLinkCount(), 1);
    EXPECT_EQ(SaveBoard(), R"({"nextid":4,"data":"","x":0,"y":0,"boxes":[)"
                           R"({"type":0,"id":3,"value":"B","data":"","x":100,"y":0},)"
                           R"({"type":0,"id":2,"value":"A","data":"","x":0,"y":0}],)"
                           R"("links":[{"a":2,"b":3,"p":0}]})");
}

// A counter of 2 beside a box with id 9 would in time give out 9 again, so it goes to 10.
TEST_F(SDiagramBoardTest, StaleCounterIsRaised) {
    ASSERT_TRUE(LoadBoard(R"({"nextid":2,"boxes":[{"id":9}]})"));
    EXPECT_EQ(AddBox("new")->id, 10);
}

TEST_F(SDiagramBoardTest, LinkSides) {
    struct Case {
        int secondX, secondY;
        // Read from the first box: 0 is the top, 1 the left, 2 the right and 3 the bottom. A
        // second box to the right leaves side 2 and arrives at side 1. The two farthest cases give
        // 0 for both.
        int firstSide, secondSide;
    } cases[] = {{100, 0, 2, 1},  {-100, 0, 1, 2},    {0, 100, 3, 0},
                 {0, -100, 0, 3}, {5000, 5000, 0, 0}, {1000000, -1000000, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.secondX << "," << c.secondY);
        Board().Clear();
        SDiagramBox* a = AddBox("", 0, 0);
        SDiagramBox* b = AddBox("", c.secondX, c.secondY);
        // Linked in reverse on purpose: the box added first has the smaller id and must still
        // become the link's first end.
        Board().Link(b, a);
        const DIAGRAMCTRL_LINK& link = Board().links.begin()->second;
        EXPECT_EQ(link.first, a);
        EXPECT_EQ(link.firstSide, c.firstSide);
        EXPECT_EQ(link.secondSide, c.secondSide);
    }
}

TEST_F(SDiagramBoardTest, BoxSizeFollowsText) {
    EXPECT_EQ(AddBox("New Box")->rect.w, 78);
    EXPECT_EQ(AddBox("")->rect.w, 50);
    // Seven characters take 78, so forty at that rate would pass 400; 208 shows that the width is
    // capped. Empty text shows the lower bound of 50.
    EXPECT_EQ(AddBox(std::string(40, 'x').c_str())->rect.w, 208);
    EXPECT_EQ(AddBox("")->rect.h, 50);
}

TEST_F(SDiagramBoardTest, PasteChecksSignatureAndRenumbers) {
    SDiagramBox* a = AddBox("a", 30, 40);
    SelectBoxes({a});
    SString text;
    ASSERT_TRUE(Board().WriteClipboardText(text));
    EXPECT_STREQ(
        text.GetText(),
        R"({"signature":"VNKDIAGM","boxes":[{"type":0,"id":1,"value":"a","data":"","x":30,"y":40}]})");
    // Three refusals: a foreign signature, a space before the opening brace and an unknown box
    // type. None may add a box or use up an id, as the two checks below confirm.
    EXPECT_FALSE(Board().Paste(nullptr, R"({"signature":"VNKGRAPH","boxes":[{}]})"));
    EXPECT_FALSE(Board().Paste(nullptr, R"( {"signature":"VNKDIAGM","boxes":[{}]})"));
    EXPECT_FALSE(Board().Paste(nullptr, R"({"signature":"VNKDIAGM","boxes":[{"type":3}]})"));
    EXPECT_EQ(Board().boxes.GetCount(), 1);
    EXPECT_EQ(Board().nextId, 2);
    Board().ClearSelection(false);
    // The signature matches in either case. Id 1 is taken, so the pasted box becomes 2, and after
    // the cleared selection it lands at its saved position.
    ASSERT_TRUE(
        Board().Paste(nullptr, R"({"signature":"vnkdiagm","boxes":[{"id":1,"x":30,"y":40}]})"));
    ASSERT_EQ(Board().boxes.GetCount(), 2);
    EXPECT_EQ(Board().boxes[1]->id, 2);
    EXPECT_EQ(Board().boxes[1]->x, 30);
    ASSERT_TRUE(Board().Paste(nullptr, text.GetText()));
    // Pasted without clearing the selection, the box lands 4 to the right and 4 down, at 34, 44.
    EXPECT_EQ(Board().boxes[2]->x, 30 + 4);
    EXPECT_EQ(Board().boxes[2]->y, 40 + 4);
}

TEST_F(SDiagramBoardTest, CutRecordsAndCopyDoesNot) {
    SDiagramBox* a = AddBox("a");
    SDiagramBox* b = AddBox("b", 100);
    Board().Link(a, b);
    SelectBoxes({a});
    int top = view.GetUndoTop();
    SString text;
    ASSERT_TRUE(Board().WriteClipboardText(text));
    EXPECT_EQ(view.GetUndoTop(), top);
    EXPECT_EQ(Board().DeleteBoxes(Board().selection), 1);
    Board().ClearSelection(false);
    // The top counts records, not undo steps: one delete of a linked box adds two.
    EXPECT_EQ(view.GetUndoTop(), top + 2);
}

TEST_F(SDiagramBoardTest, ToggleSelectRecordsOnlyWhenAdding) {
    SDiagramBox* a = AddBox("a");
    SDiagramBox* b = AddBox("b");
    int top = view.GetUndoTop();
    Board().ToggleSelect(a);
    EXPECT_EQ(view.GetUndoTop(), top + 1);
    EXPECT_EQ(Board().currentBox, a);
    Board().ToggleSelect(a);
    EXPECT_EQ(view.GetUndoTop(), top + 1);
    // Taking a box out hands the current place to one still selected; b was selected when it was
    // added.
    EXPECT_EQ(Board().currentBox, b);
}

TEST_F(SDiagramBoardTest, CenterViewWithoutBoxesKeepsScroll) {
    Board().scrollX = 17;
    Board().CenterView();
    EXPECT_EQ(Board().scrollX, 17);
}

TEST_F(SDiagramBoardTest, RefusedUnlinkKeepsTheBox) {
    SDiagramBox* a = AddBox("a");
    SDiagramBox* b = AddBox("b", 100);
    Board().Link(a, b);
    // Refusing to unlink a also keeps b, because their shared link has to go before either box
    // can. The delete then reports 0 and leaves the board as it was.
    Board().refused = a;
    SelectBoxes({a, b});
    EXPECT_EQ(Board().DeleteBoxes(Board().selection), 0);
    Board().ClearSelection(false);
    EXPECT_EQ(Board().boxes.GetCount(), 2);
    EXPECT_EQ(Board().GetLinkCount(), 1);
    EXPECT_EQ(SaveBoard().find("\"links\":[{\"a\":1,\"b\":2,\"p\":0}]") != std::string::npos, true);
}
