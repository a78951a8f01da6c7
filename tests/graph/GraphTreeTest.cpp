/*
 * Tests the tree option of the graph view: where children are placed, what a collapsed box hides,
 * and how arranging joins the undo history. Tests link nodes parent to child and then arrange the
 * tree directly or through an edit that triggers it. Linking through Connect does not arrange, so
 * a test decides when boxes move. The undo top is an index, so its growth tells how many records
 * an edit left.
 */
#include "GraphFixture.h"
#include "graph/GRAPH_HIT.h"

// Recording and the tree option are both on by default here; tests that need a quiet set-up switch
// to the tree option alone. AddNode puts the input at plugs[0] and the output at plugs[1], and
// Connect relies on those places.
class GraphTreeTest : public GraphFixture {
protected:
    void SetUp() override {
        GraphFixture::SetUp();
        view.options = SGuiGraph::kDefaultOptions | SGuiGraph::kOptionTree;
    }
    // A box with an input and an output plug.
    SGraphBox* AddNode(int x, int y, int bodyHeight = 0) {
        SGraphBox* box = AddBox("", x, y);
        AddPlug(box, SGraphPlug::kKindInput);
        AddPlug(box, SGraphPlug::kKindOutput);
        // Zero keeps the default size. Otherwise bodyHeight excludes the title bar, and
        // UpdateLayout has to run for nodeRect to take in the new size.
        if (bodyHeight) {
            box->resizable = true;
            box->width = 50;
            box->height = bodyHeight;
            box->UpdateLayout();
        }
        return box;
    }
    static void Connect(SGraphBox* parent, SGraphBox* child) {
        // A failed ASSERT here leaves only Connect, not the test that called it.
        ASSERT_TRUE(parent->plugs[1]->Link(child->plugs[0], false));
    }
};

TEST_F(GraphTreeTest, ChildrenStackBelowEachOther) {
    SGraphBox* root = AddNode(5, 100);
    SGraphBox* kids[] = {AddNode(0, 0), AddNode(0, 0, 60 - SGraphBox::kTitleHeight), AddNode(0, 0)};
    for (SGraphBox* kid : kids)
        Connect(root, kid);
    ASSERT_EQ(kids[1]->nodeRect.h, 60);
    EXPECT_TRUE(Board().ArrangeTree(nullptr, false, false));
    // The places are multiples of 8. The second child is 60 high, so the third starts 72 below it,
    // at 144 + 72 = 216.
    const int expectedY[] = {96, 144, 216};
    // Children start 60 to the right of the root's edge, rounded down to a multiple of 8: an edge
    // at 105 gives 165, then 160.
    int expectedX = (root->nodeRect.x + root->nodeRect.w + 60) / 8 * 8;
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kids[i]->y, expectedY[i]);
        EXPECT_EQ(kids[i]->x, expectedX);
    }
    EXPECT_EQ(root->y, 100);
}

TEST_F(GraphTreeTest, DeletingAChildArrangesTheTreeWithoutARecord) {
    SGraphBox* root = AddNode(5, 100);
    SGraphBox* kids[] = {AddNode(0, 0), AddNode(0, 0), AddNode(0, 0)};
    for (SGraphBox* kid : kids)
        Connect(root, kid);
    ASSERT_TRUE(Board().ArrangeTree(nullptr, false, false));
    // Taken before the deletion, as kids[0] must not be read after it.
    const int firstY = kids[0]->y;
    const int secondY = kids[1]->y;
    ASSERT_LT(firstY, secondY);
    SelectBoxes({kids[0]});
    const int top = view.GetUndoTop();
    Board().DeleteSelection();
    // The next child takes the first one's place; only the deletion is recorded.
    EXPECT_EQ(kids[1]->y, firstY);
    EXPECT_EQ(kids[2]->y, secondY);
    EXPECT_EQ(view.GetUndoTop(), top + 1);
    EXPECT_EQ(root->y, 100);
}

TEST_F(GraphTreeTest, CollapsedBoxHidesItsSubtree) {
    SGraphBox* root = AddNode(0, 0);
    SGraphBox* child = AddNode(200, 0);
    SGraphBox* grandchild = AddNode(400, 0);
    Connect(root, child);
    Connect(child, grandchild);
    root->SetExpanded(false, false, true, true, nullptr);
    // The collapse arranges the tree, yet the hidden child keeps its place.
    EXPECT_EQ(child->x, 200);
    EXPECT_TRUE(child->IsHiddenInTree());
    // The grandchild's own parent is still expanded; a collapsed box further up is enough to hide
    // it.
    EXPECT_TRUE(grandchild->IsHiddenInTree());
    GRAPH_HIT hit;
    hit.board = &Board();
    // The point lies within the child's rectangle, so only its being hidden can explain the miss.
    hit.boardPoint = VEC2{child->nodeRect.x + 20, child->nodeRect.y + 3};
    child->HitTest(hit);
    EXPECT_EQ(hit.kind, GRAPH_HIT::kNothing);
    view.Undo();
    EXPECT_TRUE(root->expanded);
    EXPECT_FALSE(grandchild->IsHiddenInTree());
}

TEST_F(GraphTreeTest, CyclesEndWithoutARoot) {
    for (int size : {2, 3}) {
        SCOPED_TRACE(size);
        Board().Clear();
        SArray<SGraphBox*> ring;
        for (int i = 0; i < size; i++)
            ring.Add(AddNode(i * 100, 0));
        // The last box links back to the first, for size 3 as 0 to 1 to 2 to 0, so every box has a
        // parent and none can serve as root.
        for (int i = 0; i < size; i++)
            Connect(ring[i], ring[(i + 1) % size]);
        ring[0]->expanded = false;
        EXPECT_TRUE(ring[1]->IsHiddenInTree());
        // Without a starting box there is no root to find and nothing is arranged; a box named by
        // the caller works even inside the ring.
        EXPECT_FALSE(Board().ArrangeTree(nullptr, false, false));
        EXPECT_TRUE(Board().ArrangeTree(ring[1], false, false));
        // With the whole ring open, the walk comes back to its start and must stop there by
        // itself.
        ring[0]->expanded = true;
        int y = 0;
        EXPECT_TRUE(ring[0]->ArrangeChildren(y, nullptr));
    }
}

TEST_F(GraphTreeTest, LinkAndArrangementUndoAsOneStep) {
    SGraphBox* root = AddNode(0, 0);
    SGraphBox* child = AddNode(500, 333);
    int top = view.GetUndoTop();
    ASSERT_TRUE(root->plugs[1]->Link(child->plugs[0], true));
    // Two records, one for the link and one for the arrangement, yet a single Undo or Redo has to
    // take both.
    EXPECT_EQ(view.GetUndoTop(), top + 2);
    EXPECT_NE(child->x, 500);
    view.Undo();
    EXPECT_EQ(view.GetUndoTop(), top);
    EXPECT_EQ(child->x, 500);
    EXPECT_EQ(child->y, 333);
    EXPECT_FALSE(root->plugs[1]->IsLinkedTo(child->plugs[0]));
    view.Redo();
    EXPECT_EQ(view.GetUndoTop(), top + 2);
    EXPECT_TRUE(root->plugs[1]->IsLinkedTo(child->plugs[0]));
}

TEST_F(GraphTreeTest, DeepChainArrangesWithoutRecursion) {
    // Leaves recording off while the long chain is built and arranged.
    view.options = SGuiGraph::kOptionTree;
    SGraphBox* first = nullptr;
    SGraphBox* last = AddChain(100000, first);
    // Starts from the far end of 100000 boxes. A walk that called itself once per box could run
    // out of stack, here or in IsHiddenInTree.
    EXPECT_TRUE(Board().ArrangeTree(last, false, false));
    EXPECT_GT(last->x, first->x);
    EXPECT_FALSE(last->IsHiddenInTree());
}

TEST_F(GraphTreeTest, ExpandAndItsArrangementUndoAsOneStep) {
    SGraphBox* root = AddNode(0, 0);
    SGraphBox* child = AddNode(0, 0);
    Connect(root, child);
    view.options = SGuiGraph::kOptionTree;
    root->SetExpanded(false, false, false, false, nullptr);
    // A place the arrangement would not choose, so both the move and its undoing show. Recording
    // is still off, which keeps this preparation out of the history.
    child->x = 700;
    child->y = 333;
    view.options = SGuiGraph::kDefaultOptions | SGuiGraph::kOptionTree;
    int top = view.GetUndoTop();
    root->SetExpanded(true, true, true, true, nullptr);
    EXPECT_EQ(view.GetUndoTop(), top + 2);
    EXPECT_NE(child->x, 700);
    view.Undo();
    EXPECT_EQ(view.GetUndoTop(), top);
    EXPECT_FALSE(root->expanded);
    EXPECT_EQ(child->x, 700);
    EXPECT_EQ(child->y, 333);
    view.Redo();
    EXPECT_EQ(view.GetUndoTop(), top + 2);
    EXPECT_TRUE(root->expanded);
    EXPECT_NE(child->x, 700);
}
