/*
 * Tests how a graph box lays itself out, answers hit tests, gives up its plugs and links, and
 * follows links to other boxes. Layout sizes are exact because the fixture measures text with
 * fixed widths. A plug's rectangle is relative to the box's body while the body and node
 * rectangles are in board coordinates, so a test adds the two to get a point on a plug. The link
 * tests end by checking that both ends of the remaining links still agree.
 */
#include "graph/SGraphBox.h"

#include "GraphFixture.h"
#include "graph/GRAPH_HIT.h"

using SGraphBoxTest = GraphFixture;

namespace {

// Lets an expected rectangle be written in one expression, since REC2 is filled through Set.
REC2 Rect(int x, int y, int w, int h) {
    REC2 r;
    return r.Set(x, y, w, h);
}

} // namespace

// The title takes 16 pixels (25 - 9) and the body 25, which gives the node height of 41. A box
// without name or plugs does not get narrower than 50.
TEST_F(SGraphBoxTest, EmptyBoxIsMinimal) {
    SGraphBox* box = AddBox("", 7, 9);
    EXPECT_EQ(box->nodeRect, Rect(7, 9, 50, 41));
    EXPECT_EQ(box->bodyRect, Rect(7, 25, 50, 25));
}

TEST_F(SGraphBoxTest, SidePlugsWidenTheBody) {
    SGraphBox* box = AddBox("ab", 100, 0);
    AddPlug(box, SGraphPlug::kKindInput, "abc");
    SGraphPlug* out = AddPlug(box, SGraphPlug::kKindOutput, "xyz");
    // Two labels of 30, a gap of 4 after each and 8 more make 76, wider than the name needs.
    EXPECT_EQ(box->bodyRect.w, 30 + 4 + 30 + 4 + 8);
    // A column of 10 for the plugs on either side: 76 + 20 = 96, and the body starts at 100 + 10.
    EXPECT_EQ(box->nodeRect.w, 96);
    EXPECT_EQ(box->nodeRect.x, 100);
    EXPECT_EQ(box->bodyRect.x, 110);
    // Measured from the body's left edge, so 76 is the first pixel past the body on the right.
    EXPECT_EQ(out->rect.x, 76);
}

TEST_F(SGraphBoxTest, LowerPlugsSitUnderTheirLabels) {
    SGraphBox* box = AddBox("");
    for (int i = 0; i < 3; i++)
        AddPlug(box, SGraphPlug::kKindLowerOutput, "ab");
    EXPECT_GE(box->bodyRect.w, 76);
    // Labels are 20 wide with a gap of 4, so they start at 4, 28 and 52. Adding 10 gives a label's
    // middle, and taking off 5 centres a plug 10 wide: 9, 33 and 57.
    const int expectedX[] = {4 + 10 - 5, 28 + 10 - 5, 52 + 10 - 5};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box->plugs[i]->rect.x, expectedX[i]);
        // A y equal to the body height puts the plug directly under the body.
        EXPECT_EQ(box->plugs[i]->rect.y, box->bodyRect.h);
    }
}

// For a resizable box the stored width and height set the body, and neither the long name nor the
// plug label stretches it.
TEST_F(SGraphBoxTest, ResizableBoxTakesItsSize) {
    SGraphBox* box = AddBox("a very long name indeed");
    AddPlug(box, SGraphPlug::kKindInput, "label");
    box->resizable = true;
    box->width = 200;
    box->height = 100;
    box->UpdateLayout();
    EXPECT_EQ(box->bodyRect.w, 200);
    EXPECT_EQ(box->bodyRect.h, 100);
}

// A plug answers within 5 pixels around its 10 by 10 square, so offset 14 still hits and 15 does
// not. Beyond it on the right lies the body. Below it lies nothing, because an input plug sits
// outside the body's left edge. The middle of a resizable box is not a hit either: just its title
// and its bottom-right grip are.
TEST_F(SGraphBoxTest, HitTests) {
    SGraphBox* box = AddBox("", 0, 0);
    SGraphPlug* in = AddPlug(box, SGraphPlug::kKindInput, "");
    SGraphBox* sized = AddBox("", 500, 0);
    sized->resizable = true;
    sized->width = 100;
    sized->height = 100;
    sized->UpdateLayout();
    int plugLeft = box->bodyRect.x + in->rect.x;
    int plugTop = box->bodyRect.y + in->rect.y;
    struct Case {
        const char* what;
        SGraphBox* box;
        VEC2 point;
        int kind;
        bool title, grip, body;
    } cases[] = {
        {"5 right of the plug",
         box,
         {plugLeft + 14, plugTop + 2},
         GRAPH_HIT::kPlug,
         false,
         false,
         false},
        {"6 right of the plug",
         box,
         {plugLeft + 15, plugTop + 2},
         GRAPH_HIT::kBox,
         false,
         false,
         true},
        {"5 under the plug",
         box,
         {plugLeft + 2, plugTop + 14},
         GRAPH_HIT::kPlug,
         false,
         false,
         false},
        {"6 under the plug",
         box,
         {plugLeft + 2, plugTop + 15},
         GRAPH_HIT::kNothing,
         false,
         false,
         false},
        {"title", box, {20, 3}, GRAPH_HIT::kBox, true, false, false},
        {"resizable middle", sized, {560, 60}, GRAPH_HIT::kNothing, false, false, false},
        {"resizable title", sized, {560, 3}, GRAPH_HIT::kBox, true, false, false},
        {"resizable grip", sized, {595, 111}, GRAPH_HIT::kBox, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new hit for each row, so no flag set by an earlier row can leak into this one.
        GRAPH_HIT hit;
        hit.board = &Board();
        hit.boardPoint = c.point;
        c.box->HitTest(hit);
        EXPECT_EQ(hit.kind, c.kind);
        EXPECT_EQ(hit.title, c.title);
        EXPECT_EQ(hit.grip, c.grip);
        EXPECT_EQ(hit.body, c.body);
    }
}

// A plug owned by another box and a null plug are both turned down, and neither box loses a plug.
TEST_F(SGraphBoxTest, RemovePlugOfAnotherBoxChangesNothing) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphPlug* foreign = AddPlug(b, SGraphPlug::kKindInput);
    AddPlug(a, SGraphPlug::kKindInput);
    EXPECT_FALSE(a->RemovePlug(foreign));
    EXPECT_FALSE(a->RemovePlug(nullptr));
    EXPECT_EQ(a->plugs.GetCount(), 1);
    EXPECT_EQ(b->plugs.GetCount(), 1);
}

// A two-way plug can have targets and sources at once. Here it feeds other and is fed by out, so
// removal has to clean up in both directions.
TEST_F(SGraphBoxTest, RemovePlugDropsEveryLinkOfATwoWayPlug) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphPlug* both = AddPlug(a, SGraphPlug::kKindTwoWay);
    SGraphPlug* other = AddPlug(b, SGraphPlug::kKindTwoWay);
    SGraphPlug* out = AddPlug(b, SGraphPlug::kKindOutput);
    ASSERT_TRUE(both->Link(other, false));
    ASSERT_TRUE(out->Link(both, false));
    EXPECT_TRUE(a->RemovePlug(both));
    EXPECT_EQ(other->sources.GetCount(), 0);
    EXPECT_EQ(out->targets.GetCount(), 0);
    ExpectConsistent(Board());
}

TEST_F(SGraphBoxTest, BreakAllLinksIsAllOrNothing) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphPlug* out = AddPlug(a, SGraphPlug::kKindOutput);
    SGraphPlug* in1 = AddPlug(b, SGraphPlug::kKindInput);
    SGraphPlug* in2 = AddPlug(b, SGraphPlug::kKindInput);
    SGraphPlug* back = AddPlug(b, SGraphPlug::kKindOutput);
    SGraphPlug* inA = AddPlug(a, SGraphPlug::kKindInput);
    out->Link(in1, false);
    out->Link(in2, false);
    back->Link(inA, false);
    // One refused link stops the whole call: the link to in1 could be broken, but it stays too, so
    // out keeps 2 targets.
    Board().refusedTarget = in2;
    a->BreakAllLinks();
    EXPECT_EQ(out->targets.GetCount(), 2);
    Board().refusedTarget = nullptr;
    int top = view.GetUndoTop();
    a->BreakAllLinks();
    EXPECT_EQ(out->targets.GetCount(), 0);
    EXPECT_EQ(back->targets.GetCount(), 0);
    ExpectConsistent(Board());
    // Outgoing and incoming links are broken as a single undo step, so one undo brings back all
    // three.
    ASSERT_EQ(view.GetUndoTop(), top + 1);
    view.Undo();
    EXPECT_EQ(out->targets.GetCount(), 2);
    EXPECT_EQ(back->targets.GetCount(), 1);
    ExpectConsistent(Board());
}

// Following links in a ring has to stop at boxes already seen, or the search for outside would
// never return. A box in a ring leads to itself, and no box leads to null.
TEST_F(SGraphBoxTest, LeadsToEndsOnCycles) {
    for (int size : {2, 3}) {
        SCOPED_TRACE(size);
        Board().Clear();
        SArray<SGraphBox*> ring;
        for (int i = 0; i < size; i++) {
            ring.Add(AddBox("r"));
            // The input is added first, so plugs[0] is the input and plugs[1] the output when the
            // ring is closed below.
            AddPlug(ring[i], SGraphPlug::kKindInput);
            AddPlug(ring[i], SGraphPlug::kKindOutput);
        }
        for (int i = 0; i < size; i++)
            ring[i]->plugs[1]->Link(ring[(i + 1) % size]->plugs[0], false);
        SGraphBox* outside = AddBox("x");
        EXPECT_FALSE(ring[0]->LeadsTo(outside));
        EXPECT_TRUE(ring[0]->LeadsTo(ring[size - 1]));
        EXPECT_TRUE(ring[0]->LeadsTo(ring[0]));
        EXPECT_FALSE(ring[0]->LeadsTo(nullptr));
    }
}
