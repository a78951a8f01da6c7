/*
 * Guards the plugs of role nodes through loading, saving, pasting and changes of the output count.
 * Nodes and plugs draw their ids from one range, and links are stored on the output as the ids of
 * the inputs they reach, so a lost plug or a repeated id would damage links. The tests load boards
 * whose plugs do not match their type, then check which plugs remain, which links survive on both
 * sides and that ids stay unique.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RoleFixture.h"
#include "roles/PRoleBoxEvent.h"

namespace {

// Every id of the board's nodes and plugs, each once; false on a repeated one.
bool CollectIds(const SGraphBoard& board, std::set<int>& ids) {
    bool unique = true;
    for (int i = 0; i < board.GetBoxCount(); i++) {
        const SGraphBox* box = board.GetBox(i);
        // The insert stands before the && so that it runs even after a repeated id was found; the
        // other way round, later ids would be missing from the set.
        unique = ids.insert(box->id).second && unique;
        box->ForEachPlug([&](SGraphPlug* plug) { unique = ids.insert(plug->id).second && unique; });
    }
    return unique;
}

bool IsLinked(const SGraphPlug* source, const SGraphPlug* target) {
    // A missing plug counts as not linked, so a test fails cleanly instead of reading through
    // null.
    return source && target && source->IsLinkedTo(target);
}

} // namespace

TEST_F(RoleFixture, OpeningAndSavingAgainChangesNothing) {
    ASSERT_TRUE(LoadBoard(R"({"nextid":30,"boxes":[
        {"type":263,"id":1,"plugs":[{"id":2,"type":2},{"id":3,"type":3,"trgs":[11]},{"id":4,"type":3}],"plugCount":2},
        {"type":264,"id":5,"plugs":[{"id":6,"type":3}],"plugCount":1,"task":"T"},
        {"type":513,"id":7,"plugs":[{"id":8,"type":2},{"id":9,"type":3}],"plugCount":1},
        {"type":258,"id":10,"plugs":[{"id":11,"type":2}]}]})"));
    const std::string first = SaveBoard();
    // The second save is compared with the first and not with the text above, whose layout differs
    // from what a save writes. The stored nextid of 30 must survive, although the highest id in
    // use is 11.
    ASSERT_TRUE(LoadBoard(first));
    EXPECT_EQ(SaveBoard(), first);
    EXPECT_NE(first.find(R"("nextid":30)"), std::string::npos) << first;
}

TEST_F(RoleFixture, AnActionStoredWithoutItsInputKeepsItsLinkedOutput) {
    ASSERT_TRUE(LoadBoxes(R"({"type":769,"id":1,"plugs":[{"id":2,"type":3,"trgs":[4]}]},
                             {"type":770,"id":3,"plugs":[{"id":4,"type":2},{"id":5,"type":3}]})"));
    PRoleBox* action = Node(0);
    // The missing input is not added, so the output stays at index 0 and its link to plug 4 holds.
    ASSERT_EQ(action->plugs.GetCount(), 1);
    EXPECT_TRUE(IsLinked(action->plugs[0], Node(1)->plugs[0]));
}

TEST_F(RoleFixture, ATaskStoredWithAnInputKeepsItsOutputAndLink) {
    ASSERT_TRUE(LoadBoxes(
        R"({"type":264,"id":1,"plugs":[{"id":2,"type":2},{"id":3,"type":3,"trgs":[5]}],"plugCount":1},
                             {"type":258,"id":4,"plugs":[{"id":5,"type":2}]})"));
    PRoleBox* task = Node(0);
    // A task made new has no input, but a stored one is kept, which puts the linked output at
    // index 1.
    EXPECT_EQ(PlugNames(*task), "in,0");
    EXPECT_TRUE(IsLinked(task->GetPlug(1), Node(1)->plugs[0]));
}

TEST_F(RoleFixture, OutputsMadeWhileLoadingTakeIdsNoStoredNodeHas) {
    // A nextid that is too low and a missing one must both be corrected. The first node needs a
    // third output, and its new id has to be above 6, which belongs to a node further on in the
    // document.
    for (const char* nextId : {R"("nextid":2,)", ""}) {
        SCOPED_TRACE(nextId);
        ASSERT_TRUE(LoadBoard(std::string("{") + nextId + R"("boxes":[
            {"type":263,"id":1,"plugs":[{"id":2,"type":2},{"id":3,"type":3},{"id":4,"type":3}],"plugCount":3},
            {"type":258,"id":5,"plugs":[{"id":6,"type":2}]}]})"));
        EXPECT_EQ(PlugNames(*Node(0)), "in,1,2,3");
        std::set<int> ids;
        EXPECT_TRUE(CollectIds(*view.board, ids));
        EXPECT_GT(Node(0)->plugs[3]->id, 6);
        // The set is sorted, so its last element is the highest id in use.
        EXPECT_GT(view.board->nextId, *ids.rbegin());
    }
}

// Outputs made while loading need ids: a load that would pass the last id is
// refused rather than give two plugs one id, and a spent board grows no output.
TEST_F(RoleFixture, OutputsBeyondTheLastIdAreNeverMade) {
    const std::string nodes =
        R"({"type":263,"id":1,"plugs":[{"id":2,"type":2},{"id":3,"type":3},{"id":4,"type":3}],)"
        R"("plugCount":3},{"type":258,"id":5,"plugs":[{"id":6,"type":2}]})";
    // Each of these two loads needs one new id and has none left: in the first nextid is already
    // at the largest int, in the second a stored node holds that value.
    EXPECT_FALSE(LoadBoxes(nodes, R"("nextid":2147483647,)"));
    EXPECT_FALSE(LoadBoxes(R"({"type":258,"id":2147483647},)" + nodes));
    // Exactly one id remains here. The third output takes 2147483646, so the later request for
    // five outputs has to leave the node as it is.
    ASSERT_TRUE(LoadBoxes(nodes, R"("nextid":2147483646,)"));
    EXPECT_EQ(PlugNames(*Node(0)), "in,1,2,3");
    EXPECT_EQ(Node(0)->plugs[3]->id, 2147483646);
    Node(0)->SetPlugCount(5);
    EXPECT_EQ(PlugNames(*Node(0)), "in,1,2,3");
    std::set<int> ids;
    EXPECT_TRUE(CollectIds(*view.board, ids));
}

TEST_F(RoleFixture, LoweringTheOutputCountDropsTheLastOutputsWithTheirLinks) {
    ASSERT_TRUE(LoadBoxes(R"({"type":513,"id":1,"plugCount":4,"plugs":[{"id":2,"type":2},
        {"id":3,"type":3,"trgs":[20]},{"id":4,"type":3,"trgs":[20]},{"id":5,"type":3,"trgs":[20]},
        {"id":6,"type":3,"trgs":[20]}]},{"type":258,"id":19,"plugs":[{"id":20,"type":2}]})"));
    SGraphPlug* end = Node(1)->plugs[0];
    ASSERT_EQ(end->sources.GetCount(), 4);
    // All four outputs lead to the same input. Dropping two must also remove them from that
    // input's sources, or it would keep pointers to deleted plugs.
    Node(0)->SetPlugCount(2);
    EXPECT_EQ(PlugNames(*Node(0)), "in,0,1");
    EXPECT_EQ(end->sources.GetCount(), 2);
    // Index 0 is the input, so these are outputs 0 and 1, the ones that stay.
    EXPECT_TRUE(IsLinked(Node(0)->plugs[1], end));
    EXPECT_TRUE(IsLinked(Node(0)->plugs[2], end));
}

TEST_F(RoleFixture, SetPlugCountStaysWithinTheTypesRange) {
    struct CASE {
        int type;
        int count;
        const char* plugs;
    };
    // The limits match those of a load. Types 0x101 and 0x301 have a fixed set of plugs and ignore
    // the count; their one output has no name, hence "" and "in,".
    const CASE cases[] = {
        {0x107, 2, "in,1,2"}, {0x107, 1, "in,1,2"}, {0x107, 12, "in,1,2,3,4,5,6,7,8,9,10"},
        {0x108, 0, "0"},      {0x108, 3, "0,1,2"},  {0x201, 11, "in,0,1,2,3,4,5,6,7,8,9"},
        {0x101, 5, ""},       {0x301, 3, "in,"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.count));
        // Dropping the board gives each case a fresh one with a single node.
        view.board.reset();
        PRoleBox* box = AddNode(c.type);
        box->SetPlugCount(c.count);
        EXPECT_EQ(PlugNames(*box), c.plugs);
    }
}

TEST_F(RoleFixture, NewNodesGetTheirTypesPlugs) {
    struct CASE {
        int type;
        const char* plugs;
    };
    const CASE cases[] = {{0x101, ""},
                          {0x107, "in,1,2"},
                          {0x201, "in,0"},
                          {0x501, ""},
                          {0x309, "in,ok,yes,no"},
                          {0x407, "in,resolved,resolving,unresolved,catch-all"}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.type);
        view.board.reset();
        PRoleBox* box = AddNode(c.type);
        EXPECT_EQ(PlugNames(*box), c.plugs);
        // The first plug must be an input exactly when the type says it has one; a node without
        // plugs counts as having none.
        EXPECT_EQ(box->GetFirstPlug() && box->GetFirstPlug()->kind == SGraphPlug::kKindInput,
                  box->HasInputPlug());
    }
}

TEST_F(RoleFixture, AnEventDropsAStoredInputWithItsLinks) {
    ASSERT_TRUE(LoadBoxes(R"({"type":257,"id":1,"plugs":[{"id":2,"type":3,"trgs":[4]}]},
        {"type":1281,"id":3,"plugs":[{"id":4,"type":2},{"id":5,"type":3}]},{"type":1282,"id":6})"));
    // The input with id 4 is removed and the output kept. The first node's link to it must go as
    // well, or it would point at a plug that no longer exists. The last event was stored without
    // plugs and gets none.
    EXPECT_EQ(Node(1)->plugs.GetCount(), 1);
    EXPECT_EQ(Node(1)->plugs[0]->kind, SGraphPlug::kKindOutput);
    EXPECT_EQ(Node(0)->plugs[0]->targets.GetCount(), 0);
    EXPECT_EQ(Node(2)->plugs.GetCount(), 0);
    EXPECT_EQ(SaveNode(1).find(R"({"id":4,)"), std::string::npos);
}

// A paste runs the checks of a load, so the next open finds nothing to drop.
TEST_F(RoleFixture, APastedEventDropsItsInputWithItsLinks) {
    // An empty board is loaded first, because the paste needs one to go into.
    ASSERT_TRUE(LoadBoxes(""));
    ASSERT_TRUE(view.board->Paste(
        nullptr, R"({"signature":"VNKGRAPH","boxes":[)"
                 R"({"type":257,"id":1,"plugs":[{"id":2,"type":3,"trgs":[4]}]},)"
                 R"({"type":1281,"id":3,"x":90,"plugs":[{"id":4,"type":2},{"id":5,"type":3}]}]})"));
    ASSERT_EQ(view.board->GetBoxCount(), 2);
    ASSERT_EQ(Node(1)->plugs.GetCount(), 1);
    EXPECT_EQ(Node(1)->plugs[0]->kind, SGraphPlug::kKindOutput);
    EXPECT_EQ(Node(0)->plugs[0]->targets.GetCount(), 0);
    const std::string pasted = SaveBoard();
    // If the paste had kept the input, this load would drop it and the two texts would differ.
    ASSERT_TRUE(LoadBoard(pasted));
    EXPECT_EQ(SaveBoard(), pasted);
}

TEST_F(RoleFixture, AnEventDropsEveryLeadingInputAtOnce) {
    ASSERT_TRUE(LoadBoxes(
        R"({"type":1281,"id":1,"plugs":[{"id":2,"type":2},{"id":3,"type":2},{"id":4,"type":3}]})"));
    // Two inputs stand in front, so removing just the first would leave one behind. The empty text
    // fits the single unnamed output, and its id 4 shows that the right plug was kept.
    EXPECT_EQ(PlugNames(*Node(0)), "");
    EXPECT_EQ(Node(0)->plugs[0]->id, 4);
}
