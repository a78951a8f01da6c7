/*
 * Exercises the role board's rules for links, moves, selection and edits through a view that logs
 * its hook calls as strings. A test builds nodes with AddNode or loads them from JSON, runs board
 * operations, then compares links, moved nodes or the log. Loading replaces the view's board, so
 * node pointers taken before a load must be fetched again. The log keeps growing until it is
 * cleared, which is why tests clear it just before the calls they measure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoleFixture.h"
#include "platform/WindowLayer.h"
#include "roles/PRoleBoard.h"

namespace {

using Calls = std::vector<std::string>;

SArray<SGraphBox*> ListOf(std::initializer_list<SGraphBox*> boxes) {
    SArray<SGraphBox*> list;
    for (SGraphBox* box : boxes)
        list.Add(box);
    return list;
}

std::vector<int> IdsOf(const SArray<SGraphBox*>& list) {
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); i++)
        ids.push_back(list[i]->id);
    return ids;
}

} // namespace

class PRoleBoardTest : public RoleFixture {
protected:
    void SetUp() override {
        RoleFixture::SetUp();
        // Board() casts without a check, so it relies on CreateBoard giving a PRoleBoard here and
        // on each later load doing the same.
        view.board = view.CreateBoard();
    }
    PRoleBoard& Board() { return static_cast<PRoleBoard&>(*view.board); }
    // Meant for nodes with one input and one output. An event has no input, so its first plug is
    // its output, and on a condition with several outputs Output picks the last one.
    SGraphPlug* Input(PRoleBox* box) { return box->GetFirstPlug(); }
    SGraphPlug* Output(PRoleBox* box) { return box->GetLastPlug(); }
};

TEST_F(PRoleBoardTest, LinksNeverCloseALoop) {
    PRoleBox* a = AddNode(0x301);
    PRoleBox* b = AddNode(0x302);
    PRoleBox* c = AddNode(0x303);
    // A node linked to itself is the shortest loop.
    EXPECT_FALSE(Board().CanConnect(Output(a), Input(a)));
    ASSERT_TRUE(Output(a)->Link(Input(b), /*notify=*/false));
    ASSERT_TRUE(Output(b)->Link(Input(c), /*notify=*/false));
    // With a to b to c linked, b to a closes a loop of two nodes and c to a one of three, so the
    // check has to follow links beyond the direct neighbours.
    EXPECT_FALSE(Board().CanConnect(Output(b), Input(a)));
    EXPECT_FALSE(Board().CanConnect(Output(c), Input(a)));
    // A second path from a to c is no loop, as both paths run the same way.
    EXPECT_TRUE(Board().CanConnect(Output(a), Input(c)));
    PRoleBox* d = AddNode(0x304 + 1);
    EXPECT_TRUE(Board().CanConnect(Output(c), Input(d)));
    // A missing plug gives a plain refusal.
    EXPECT_FALSE(Board().CanConnect(nullptr, Input(d)));
}

TEST_F(PRoleBoardTest, ALinkDroppedOnABodyJoinsItsInputOrItsOneOutput) {
    PRoleBox* event = AddNode(0x501);
    PRoleBox* other = AddNode(0x502);
    PRoleBox* action = AddNode(0x301);
    PRoleBox* condition = AddNode(0x401);
    PRoleBox* target = AddNode(0x302);
    // Events have no input to take a dragged output.
    EXPECT_FALSE(Board().ConnectOnDrop(Output(event), other));
    // Conditions have more than one output to give a dragged input.
    EXPECT_FALSE(Board().ConnectOnDrop(Input(target), condition));
    // The drag starts at an input, yet the link still runs from output to input: the action's
    // output becomes the source and the target's input the end.
    ASSERT_TRUE(Board().ConnectOnDrop(Input(target), action));
    Board().Connect(Input(target), action);
    EXPECT_TRUE(Output(action)->IsLinkedTo(Input(target)));
    ASSERT_TRUE(Board().ConnectOnDrop(Output(event), action));
    // Clearing here leaves only what Connect itself logs, and this one link is logged as two
    // modifications.
    view.calls.clear();
    Board().Connect(Output(event), action);
    EXPECT_TRUE(Output(event)->IsLinkedTo(Input(action)));
    EXPECT_EQ(view.calls, (Calls{"modified", "modified"}));
    // A drop that would close a loop is refused.
    EXPECT_FALSE(Board().ConnectOnDrop(Output(target), action));
}

TEST_F(PRoleBoardTest, ACommentFrameCarriesTheNodesWhollyInsideIt) {
    PRoleBox* comment = AddNode(0x100);
    PRoleBox* inside = AddNode(0x301);
    PRoleBox* sticksOut = AddNode(0x302);
    PRoleBox* onRightEdge = AddNode(0x303);
    PRoleBox* selectedOutside = AddNode(0x305);
    // The rectangles hold x, y, width and height, so the frame spans 100 to 300 across and 100 to
    // 250 down. The inside node ends at 299 and 249. The next one ends at 251 and sticks out,
    // while the one ending exactly at 300 is also left behind: sharing the left and top edges
    // counts as inside, touching the right edge does not.
    comment->nodeRect = REC2{100, 100, 200, 150};
    inside->nodeRect = REC2{100, 100, 199, 149};
    sticksOut->nodeRect = REC2{150, 150, 60, 101};
    onRightEdge->nodeRect = REC2{200, 120, 100, 20};
    selectedOutside->nodeRect = REC2{400, 100, 50, 50};
    Board().SetSelection(ListOf({selectedOutside, comment}), comment, /*record=*/false);
    SArray<SGraphBox*> moving;
    Board().OnBoxMoved(moving);
    // The frame is in its own list, and the selected node outside the frame moves too, although
    // the selection named it first.
    EXPECT_EQ(IdsOf(moving), (std::vector<int>{comment->id, inside->id, selectedOutside->id}));
    // The same again: the list holds each node once.
    Board().OnBoxMoved(moving);
    EXPECT_EQ(moving.GetCount(), 3);
}

TEST_F(PRoleBoardTest, ASelectionFillsThePropertiesOfEachRoleNode) {
    PRoleBox* a = AddNode(0x301);
    PRoleBox* b = AddNode(0x501);
    ASSERT_TRUE(LoadBoxes(R"({"type":769,"id":1},{"type":0,"id":2},{"type":1281,"id":3})"));
    SGraphBox* plain = view.board->GetBox(1);
    a = Node(0);
    b = Node(2);
    view.calls.clear();
    // The property sheet is filled in the order of the selection, 3 before 1, and the plain node
    // is passed over. As that plain node is the main one, the panel is told that nothing is
    // selected.
    view.board->SetSelection(ListOf({b, plain, a}), plain, /*record=*/false);
    EXPECT_EQ(view.calls, (Calls{"clear", "fill 3", "fill 1", "selected none"}));
    view.calls.clear();
    view.board->SelectBox(a, /*record=*/false);
    EXPECT_EQ(view.calls, (Calls{"clear", "fill 1", "selected 1"}));
    view.calls.clear();
    // An empty selection logs "fill none" in place of "clear".
    view.board->ClearSelection(/*record=*/false);
    EXPECT_EQ(view.calls, (Calls{"fill none", "selected none"}));
}

TEST_F(PRoleBoardTest, EditsMarkTheProjectModified) {
    PRoleBox* a = AddNode(0x301);
    PRoleBox* b = AddNode(0x302);
    view.calls.clear();
    ASSERT_TRUE(Output(a)->Link(Input(b), /*notify=*/true));
    // Passing false for record does not silence the modified mark; the five calls from Link to
    // AfterPaste leave five entries, even with an empty list of pasted nodes.
    Output(a)->UnlinkAll(/*record=*/false);
    SArray<SGraphBox*> pasted;
    Board().OnBoxDropped(a);
    Board().OnBoxResized(a);
    Board().AfterPaste(pasted);
    EXPECT_EQ(view.calls, Calls(5, "modified"));
    view.board->SelectBox(b, /*record=*/false);
    view.calls.clear();
    view.board->DeleteSelection();
    // The deletion is marked, then the sheet and panel let the node go.
    EXPECT_EQ(view.calls, (Calls{"modified", "fill none", "selected none"}));
}

TEST_F(PRoleBoardTest, ABoardCallsOnlyItsOwnViewsHooks) {
    ASSERT_TRUE(LoadBoxes(R"({"type":769,"id":1},{"type":1281,"id":2})"));
    view.calls.clear();
    HookRoleView thumbnails;
    thumbnails.SetMeasure(&measure);
    SJsonObj graph;
    ASSERT_TRUE(graph.GetObj("board")->Parse(R"({"boxes":[{"type":257,"id":1}]})", nullptr));
    ASSERT_TRUE(thumbnails.Load(graph, nullptr));
    // Selecting gives the first three entries and deleting the last three. This log was never
    // cleared, so loading the board added nothing to it.
    thumbnails.board->SelectBox(thumbnails.board->GetBox(0), /*record=*/false);
    thumbnails.board->DeleteSelection();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(thumbnails.calls,
              (Calls{"clear", "fill 1", "selected 1", "modified", "fill none", "selected none"}));
}

TEST_F(PRoleBoardTest, WithShiftHeldOnlyTheSelectionMoves) {
    PRoleBox* comment = AddNode(0x100);
    PRoleBox* inside = AddNode(0x301);
    comment->nodeRect = REC2{0, 0, 100, 100};
    inside->nodeRect = REC2{10, 10, 20, 20};
    view.board->SelectBox(comment, /*record=*/false);
    // While Shift is down the list stays empty, without even the frame itself. After the release
    // the same call adds the frame and the node inside, so the key is read on each call.
    platform::SetKeyDown(VK_SHIFT, true);
    SArray<SGraphBox*> moving;
    Board().OnBoxMoved(moving);
    platform::SetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(moving.GetCount(), 0);
    Board().OnBoxMoved(moving);
    EXPECT_EQ(moving.GetCount(), 2);
}
