/*
 * Tests linking and unlinking between plugs, and the walks that gather the boxes reached through
 * links. A link is stored as a target on one plug and a source on the other, with a colour kept at
 * the same index as the target. The tests therefore finish a change by checking that these lists
 * agree. Links made with false are plain setup, while calls with true also go through the undo
 * list.
 */
#include "graph/SGraphPlug.h"

#include "GraphFixture.h"

using SGraphPlugTest = GraphFixture;

// Kinds 1, 3 and 5 can start a link, and kinds 0, 1, 2, 4 and 6 can receive one. Kind 1 is the one
// that does both.
TEST_F(SGraphPlugTest, KindByKindLinks) {
    // Rows: source kind 0..6; columns: target kind 0..6.
    const bool allowed[7][7] = {
        {false, false, false, false, false, false, false},
        {true, true, true, false, true, false, true},
        {false, false, false, false, false, false, false},
        {true, true, true, false, true, false, true},
        {false, false, false, false, false, false, false},
        {true, true, true, false, true, false, true},
        {false, false, false, false, false, false, false},
    };
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    for (int from = 0; from < 7; from++)
        for (int to = 0; to < 7; to++) {
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            // New plugs for each pair, so links from earlier pairs cannot affect the result.
            SGraphPlug* source = AddPlug(a, from);
            SGraphPlug* target = AddPlug(b, to);
            EXPECT_EQ(source->Link(target, false), allowed[from][to]);
            // A second try fails either way: the kinds are refused, or the link is already there.
            // The count below shows that no duplicate was added.
            EXPECT_FALSE(source->Link(target, false));
            EXPECT_EQ(target->GetLinkCount(), allowed[from][to] ? 1 : 0);
        }
    ExpectConsistent(Board());
}

// Runs the same setup through eight ways of removing a link. Targets and colours are parallel
// lists, so a path that drops an entry from one and not the other would give the remaining link a
// wrong colour.
TEST_F(SGraphPlugTest, EveryRemovalKeepsColoursInStep) {
    struct Case {
        const char* path;
        void (*remove)(SGraphBox* a, SGraphBox* b, SGraphPlug* out, SGraphPlug* in);
    } cases[] = {
        {"UnlinkBox",
         [](SGraphBox*, SGraphBox* b, SGraphPlug* out, SGraphPlug*) { out->UnlinkBox(b); }},
        {"UnlinkTargets",
         [](SGraphBox*, SGraphBox*, SGraphPlug* out, SGraphPlug*) { out->UnlinkTargets(); }},
        {"UnlinkAll output",
         [](SGraphBox*, SGraphBox*, SGraphPlug* out, SGraphPlug*) { out->UnlinkAll(true); }},
        {"UnlinkAll input",
         [](SGraphBox*, SGraphBox*, SGraphPlug*, SGraphPlug* in) { in->UnlinkAll(true); }},
        {"UnlinkFrom",
         [](SGraphBox* a, SGraphBox* b, SGraphPlug*, SGraphPlug*) { a->UnlinkFrom(b); }},
        {"UnlinkSiblingsInto",
         [](SGraphBox* a, SGraphBox*, SGraphPlug*, SGraphPlug* in) { a->UnlinkSiblingsInto(in); }},
        {"BreakAllLinks",
         [](SGraphBox* a, SGraphBox*, SGraphPlug*, SGraphPlug*) { a->BreakAllLinks(); }},
        {"RemovePlug",
         [](SGraphBox*, SGraphBox* b, SGraphPlug*, SGraphPlug* in) { b->RemovePlug(in); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Board().Clear();
        SGraphBox* a = AddBox("a");
        SGraphBox* b = AddBox("b");
        SGraphPlug* out = AddPlug(a, SGraphPlug::kKindOutput);
        SGraphPlug* in = AddPlug(b, SGraphPlug::kKindInput);
        SGraphPlug* other = AddPlug(b, SGraphPlug::kKindLowerInput);
        out->Link(other, false);
        out->Link(in, false);
        // Index 1 is the link to in, since other was linked first. The colour marks the entry that
        // has to disappear.
        out->linkColors[1] = 0x123456;
        c.remove(a, b, out, in); // may delete in: only its address is compared below
        EXPECT_FALSE(out->IsLinkedTo(in));
        ExpectConsistent(Board());
        // Paths that remove just the link to in leave other at index 0, still without a colour. If
        // the wrong colour had been dropped, 0x123456 would show up here. Paths that clear out
        // completely have nothing left to compare.
        if (out->targets.GetCount() == 1) {
            EXPECT_EQ(out->targets[0], other);
            EXPECT_EQ(out->linkColors[0], SGraphPlug::kNoColor);
        }
    }
}

// An input holds its links as sources, so the links to undo belong to two different outputs. Both
// go into one step, and a single undo restores them.
TEST_F(SGraphPlugTest, UnlinkAllOfAnInputRecordsBothPairs) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphBox* c = AddBox("c");
    SGraphPlug* in = AddPlug(a, SGraphPlug::kKindInput);
    SGraphPlug* out1 = AddPlug(b, SGraphPlug::kKindOutput);
    SGraphPlug* out2 = AddPlug(c, SGraphPlug::kKindOutput);
    out1->Link(in, false);
    out2->Link(in, false);
    int top = view.GetUndoTop();
    in->UnlinkAll(true);
    EXPECT_EQ(in->GetLinkCount(), 0);
    ASSERT_EQ(view.GetUndoTop(), top + 1);
    view.Undo();
    EXPECT_TRUE(out1->IsLinkedTo(in));
    EXPECT_TRUE(out2->IsLinkedTo(in));
    EXPECT_EQ(in->GetLinkCount(), 2);
    ExpectConsistent(Board());
}

// With notify set, a link calls the board's hook once and records one step, which can be undone
// and redone.
TEST_F(SGraphPlugTest, LinkWithNotifyTellsAndRecords) {
    SGraphBox* a = AddBox("a");
    SGraphBox* b = AddBox("b");
    SGraphPlug* out = AddPlug(a, SGraphPlug::kKindOutput);
    SGraphPlug* in = AddPlug(b, SGraphPlug::kKindInput);
    int top = view.GetUndoTop();
    EXPECT_TRUE(out->Link(in, true));
    EXPECT_EQ(Board().linkedCalls, 1);
    EXPECT_EQ(view.GetUndoTop(), top + 1);
    view.Undo();
    EXPECT_FALSE(out->IsLinkedTo(in));
    view.Redo();
    EXPECT_TRUE(out->IsLinkedTo(in));
}

TEST_F(SGraphPlugTest, GatherEndsOnCyclesAndCountsOnce) {
    SArray<SGraphBox*> ring;
    for (int i = 0; i < 3; i++) {
        ring.Add(AddBox("r"));
        AddPlug(ring[i], SGraphPlug::kKindInput);
        AddPlug(ring[i], SGraphPlug::kKindOutput);
    }
    for (int i = 0; i < 3; i++)
        ring[i]->plugs[1]->Link(ring[(i + 1) % 3]->plugs[0], false);
    SArray<SGraphBox*> downstream, upstream;
    // The ring leads back to its start, so ring[0] is counted as well: three boxes, each once.
    EXPECT_EQ(ring[0]->plugs[1]->GatherTargets(downstream), 3);
    EXPECT_EQ(ring[0]->plugs[0]->GatherSources(upstream), 3);
    // The return value is the number of boxes newly added. The list already holds the whole ring,
    // so a second call adds 0.
    EXPECT_EQ(ring[0]->plugs[1]->GatherTargets(downstream), 0);
}

// A walk that called itself for each box would need a stack frame per link, 100000 deep here, so
// this guards against making the walks recursive.
TEST_F(SGraphPlugTest, LongChainsDoNotOverflowTheStack) {
    constexpr int kChain = 100000;
    // Keeps undo recording off while the long chain is built.
    view.options = 0;
    SGraphBox* first = nullptr;
    SGraphBox* last = AddChain(kChain, first);
    SArray<SGraphBox*> set;
    // The chain does not lead back, so the first box is not counted: 99999.
    EXPECT_EQ(first->plugs[1]->GatherTargets(set), kChain - 1);
    EXPECT_TRUE(first->LeadsTo(last));
    EXPECT_FALSE(last->LeadsTo(first));
}
