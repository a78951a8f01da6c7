/*
 * Checks what role nodes read from JSON and what they write back. Each case loads a small board
 * text, looks at the node's fields or plug names, and often compares the saved text exactly, so
 * key order and the choice of omitted keys are part of the contract. Wrongly typed settings fall
 * back to a default, numbers beyond the range are clamped, and an unknown type fails the whole
 * load. Node(i) gives null for a box that is not a role node, which the tests use to tell plain
 * nodes apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "RoleFixture.h"
#include "core/io/SMem.h"
#include "roles/PRoleBoxAction.h"
#include "roles/PRoleBoxComment.h"
#include "roles/PRoleBoxCondition.h"
#include "roles/PRoleBoxEvent.h"
#include "roles/PRoleBoxTask.h"

namespace {

// A node stored with the keys in the order they are written: it saves back as it is.
const char* const kCanonicalNodes[] = {
    R"({"type":256,"id":1,"resize":true,"width":96,"height":80,"x":8,"y":16,"script":"","name":"Note"})",
    R"({"type":257,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":3}],"script":"s","order":-5})",
    R"({"type":258,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":2}],"script":""})",
    R"({"type":259,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":2}],"script":""})",
    R"({"type":260,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":2},{"id":3,"type":3}],"script":""})",
    R"({"type":261,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":3}],"script":"","order":100})",
    R"({"type":262,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":2},{"id":3,"type":3}],"script":""})",
    R"({"type":263,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":2},{"id":3,"type":3},{"id":4,"type":3},{"id":5,"type":3}],"script":"","plugCount":3})",
    R"({"type":264,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":3},{"id":3,"type":3}],"script":"","plugCount":2,"task":"T"})",
    R"({"type":265,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":2},{"id":3,"type":3}],"script":""})",
    R"({"type":513,"id":1,"comment":"note","x":0,"y":0,"plugs":[{"id":2,"type":2},{"id":3,"type":3}],"script":"a = 1","plugCount":1})",
    // A locked action, a while condition, an event with every filter.
    R"({"type":769,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":2},{"id":3,"type":3}],"script":"","lock":true,"scene":"","obj":"","anim":"","dir":"","reverse":"","startFrame":"","actionFrame":""})",
    R"({"type":1025,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":2},{"id":3,"type":3},{"id":4,"type":3}],"script":"","while":true,"variable":""})",
    R"({"type":1281,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":3}],"script":"go","propagate":true,"order":7,"curPlayer":"$p","curScene":"S_HOME","resolved":"P1","resolving":"P2","unresolved":"P3","started":"Q1","playing":"Q2","ended":"Q3","unstarted":"Q4","varName":"v","varCmp":"<=","varValue":"3","scene":"","obj":"","cell":"","mode":""})",
};

} // namespace

TEST_F(RoleFixture, NodesSaveTheirKeysInTheirOrder) {
    for (const char* node : kCanonicalNodes) {
        SCOPED_TRACE(node);
        // The text is compared character by character, so a new key or a moved one in any node
        // type breaks its entry.
        ASSERT_TRUE(LoadBoxes(node));
        EXPECT_EQ(SaveNode(0), node);
    }
}

TEST_F(RoleFixture, KeysStoredInAnotherOrderSaveInTheirOwn) {
    // The keys are stored roughly backwards. The save restores the node's own order, adds the
    // empty scene, obj, cell and mode, and leaves out varCmp, which was not stored.
    ASSERT_TRUE(LoadBoxes(
        R"({"varValue":"3","varName":"v","curPlayer":"P","order":2,"script":"","plugs":[{"type":3,"id":2}],"y":0,"x":0,"id":1,"type":1281})"));
    EXPECT_EQ(
        SaveNode(0),
        R"({"type":1281,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":3}],"script":"","order":2,"curPlayer":"P","varName":"v","varValue":"3","scene":"","obj":"","cell":"","mode":""})");
}

TEST_F(RoleFixture, NewRoleTemplateIsOneStartNode) {
    SMem resource("BINARY", 160);
    ASSERT_GT(resource.GetSize(), 0);
    // The resource is read by its size, since nothing here promises a terminating zero; the string
    // adds the one that Parse needs.
    std::string text(reinterpret_cast<const char*>(resource.GetBuffer()),
                     size_t(resource.GetSize()));
    SJsonObj graph;
    ASSERT_TRUE(graph.Parse(text.c_str(), nullptr));
    ASSERT_TRUE(view.Load(graph, nullptr));
    ASSERT_EQ(view.board->GetBoxCount(), 1);
    PRoleBox* start = Node(0);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->GetType(), 0x101);
    EXPECT_STREQ(start->name.GetText(), "start");
    // An empty result does not mean there are no plugs: a single output without a name also gives
    // an empty text. The count and kind are therefore checked separately below.
    EXPECT_EQ(PlugNames(*start), "");
    ASSERT_EQ(start->plugs.GetCount(), 1);
    EXPECT_EQ(start->plugs[0]->kind, SGraphPlug::kKindOutput);
    const std::string saved = SaveNode(0), ending = R"(,"script":"","order":0})";
    // Without this check a shorter text would wrap the unsigned subtraction below and make substr
    // throw.
    ASSERT_GT(saved.size(), ending.size());
    EXPECT_EQ(saved.substr(saved.size() - ending.size()), ending) << saved;
}

TEST_F(RoleFixture, NodesShowTheirTypesTitleButTheCommentItsOwn) {
    ASSERT_TRUE(LoadBoxes(
        R"({"type":257,"id":1,"name":"Begin"},{"type":256,"id":2,"name":"Read me"},{"type":1281,"id":3,"name":"x"})"));
    // The stored name "Begin" is replaced by the title of the type and is not written back. Only
    // type 256, the comment, keeps the name it was stored with.
    EXPECT_STREQ(Node(0)->name.GetText(), "start");
    EXPECT_STREQ(Node(1)->name.GetText(), "Read me");
    EXPECT_STREQ(Node(2)->name.GetText(), "on reach cell");
    EXPECT_EQ(SaveNode(0).find("Begin"), std::string::npos);
}

TEST_F(RoleFixture, MistypedSettingsReadAsOff) {
    struct CASE {
        const char* node;
        bool on;
    };
    // Only the JSON value true switches a setting on; the text "true", the number 1 and a missing
    // key all leave it off.
    const CASE cases[] = {
        {R"({"type":769,"id":1,"lock":true})", true},
        {R"({"type":769,"id":1,"lock":"true"})", false},
        {R"({"type":769,"id":1,"lock":1})", false},
        {R"({"type":769,"id":1})", false},
        {R"({"type":1025,"id":1,"while":true})", true},
        {R"({"type":1025,"id":1,"while":"true"})", false},
        {R"({"type":1281,"id":1,"propagate":true})", true},
        {R"({"type":1281,"id":1,"propagate":false})", false},
        {R"({"type":1281,"id":1,"propagate":"true"})", false},
        {R"({"type":1281,"id":1})", false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_TRUE(LoadBoxes(c.node));
        PRoleBox* box = Node(0);
        // lock and propagate can be read from any role node, but the while setting lives in the
        // condition's loop field, so for a condition that field replaces the result.
        bool on = box->lock || box->propagate;
        if (auto* condition = dynamic_cast<PRoleBoxCondition*>(box)) on = condition->loop;
        EXPECT_EQ(on, c.on);
    }
}

TEST_F(RoleFixture, OrderIsClampedFromItsWholeValue) {
    struct CASE {
        const char* order;
        int expected;
    };
    // The range is -100 to 100, and a value that is not a whole number in the text, such as 5.0,
    // gives 0. The large values catch a cut to 32 bits before the clamp: 4294967196 is 2^32 - 100
    // and would turn into -100 instead of 100, and 4294967297 would turn into 1.
    const CASE cases[] = {
        {"250", 100},       {"-101", -100}, {"5.0", 0},          {"\"5\"", 0},
        {"-7", -7},         {"true", 0},    {"4294967196", 100}, {"-4294967196", -100},
        {"4294967297", 100}};
    // Order is read by all three of these types, so each has to clamp it the same way.
    for (int type : {0x101, 0x105, 0x501}) {
        for (const CASE& c : cases) {
            SCOPED_TRACE(std::to_string(type) + " " + c.order);
            ASSERT_TRUE(LoadBoxes("{\"type\":" + std::to_string(type) +
                                  ",\"id\":1,\"order\":" + c.order + "}"));
            EXPECT_EQ(Node(0)->order, c.expected);
        }
    }
}

TEST_F(RoleFixture, PlugCountIsHeldToTheTypesRange) {
    struct CASE {
        int type;
        const char* count;
        const char* plugs;
    };
    // Type 0x107 has 2 to 10 outputs numbered from 1; 0x108 and 0x201 have 1 to 10 numbered from
    // 0. A count that is text or written with a decimal point gives the minimum, however large it
    // is. 4294967299 is 2^32 + 3 and must clamp to 10, where a cut to 32 bits would give 3.
    const CASE cases[] = {
        {0x107, "1", "in,1,2"},
        {0x107, "0", "in,1,2"},
        {0x107, "-7", "in,1,2"},
        {0x107, "3", "in,1,2,3"},
        {0x107, "25", "in,1,2,3,4,5,6,7,8,9,10"},
        {0x107, "1000000000.0", "in,1,2"},
        {0x107, "\"3\"", "in,1,2"},
        {0x107, "4294967299", "in,1,2,3,4,5,6,7,8,9,10"},
        {0x108, "0", "0"},
        {0x108, "25", "0,1,2,3,4,5,6,7,8,9"},
        {0x201, "-7", "in,0"},
        {0x201, "2", "in,0,1"},
        {0x201, "1000000000.0", "in,0"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.count);
        // The input has to be stored, as loading does not add a missing one; the outputs are made
        // by the load to match the count. Type 0x108 has no input of its own.
        bool input = c.type != 0x108;
        std::string plugs = input ? R"("plugs":[{"id":2,"type":2}],)" : "";
        ASSERT_TRUE(LoadBoxes("{\"type\":" + std::to_string(c.type) + ",\"id\":1," + plugs +
                              "\"plugCount\":" + c.count + "}"));
        EXPECT_EQ(PlugNames(*Node(0)), c.plugs);
    }
}

TEST_F(RoleFixture, WithoutPlugCountTaskAndScriptKeepOneOutput) {
    ASSERT_TRUE(
        LoadBoxes(R"({"type":264,"id":1},{"type":513,"id":2,"plugs":[{"id":3,"type":2}]})"));
    EXPECT_EQ(PlugNames(*Node(0)), "0");
    EXPECT_EQ(PlugNames(*Node(1)), "in,0");
}

TEST_F(RoleFixture, UnknownOrOutOfRangeTypesFailTheLoad) {
    // 4294967553 is 2^32 + 257, which would pass for the valid type 257 if it were cut to 32 bits.
    // 257.0 is not read as a whole number, so that node loads as a plain one and the load
    // succeeds.
    for (const char* type : {"772", "1280", "1298", "1536", "-1", "4294967553", "257.0"}) {
        SCOPED_TRACE(type);
        bool loaded =
            LoadBoxes(R"({"type":257,"id":1},{"type":)" + std::string(type) + R"(,"id":2})");
        EXPECT_EQ(loaded, std::string(type) == "257.0");
        // One bad node is enough to leave the view without a board, although the node before it is
        // valid.
        EXPECT_EQ(view.board != nullptr, loaded);
        if (loaded) {
            EXPECT_FALSE(Node(1));
        }
    }
}

TEST_F(RoleFixture, TypeZeroStaysAPlainNode) {
    // A box without any type is treated like type 0.
    ASSERT_TRUE(
        LoadBoxes(R"({"type":0,"id":1,"name":"plain","plugs":[{"id":2,"type":3}]},{"id":3})"));
    ASSERT_EQ(view.board->GetBoxCount(), 2);
    EXPECT_FALSE(Node(0));
    EXPECT_FALSE(Node(1));
    EXPECT_STREQ(view.board->GetBox(0)->name.GetText(), "plain");
}

TEST_F(RoleFixture, MistypedFiltersLoadEmptyAndAreNotSaved) {
    ASSERT_TRUE(LoadBoxes(
        R"({"type":1281,"id":1,"curPlayer":7,"resolved":["P"],"started":null,"varName":"v","varValue":"2"})"));
    auto* event = NodeAs<PRoleBoxEvent>(0);
    // A number, an array and null all read as empty, and empty filters of this kind are left out
    // of the save. varCmp stays empty too, because the default operator is given to new events and
    // not to loaded ones.
    EXPECT_TRUE(event->curPlayer.IsEmpty());
    EXPECT_TRUE(event->GetPuzzleStateFilter(0).IsEmpty());
    EXPECT_TRUE(event->varCmp.IsEmpty());
    EXPECT_EQ(
        SaveNode(0),
        R"({"type":1281,"id":1,"x":0,"y":0,"script":"","varName":"v","varValue":"2","scene":"","obj":"","cell":"","mode":""})");
}

TEST_F(RoleFixture, ANewEventSavesItsOperatorAlone) {
    // A new event starts with the operator "==" and the mode "IN". The other filters are empty and
    // not written, while scene, obj and cell are written even when empty.
    AddNode(0x501);
    EXPECT_EQ(
        SaveNode(0),
        R"({"type":1281,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":3}],"script":"","varCmp":"==","scene":"","obj":"","cell":"","mode":"IN"})");
}

TEST_F(RoleFixture, FilterGettersAnswerEmptyOutsideTheirRange) {
    ASSERT_TRUE(LoadBoxes(
        R"({"type":1281,"id":1,"curPlayer":"A","curScene":"B","resolved":"P0","resolving":"P1","unresolved":"P2","started":"S0","playing":"S1","ended":"S2","unstarted":"S3","varName":"n","varCmp":"!=","varValue":"w"})"));
    PRoleBox* box = Node(0);
    const char* puzzles[] = {"P0", "P1", "P2"};
    const char* sequences[] = {"S0", "S1", "S2", "S3"};
    // The loop goes one step past both ends. Index 3 is outside the three puzzle states but is
    // still the last of the four sequence states, so the two getters need separate limits.
    for (int i = -1; i <= 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(box->GetPuzzleStateFilter(i).GetText(), i >= 0 && i < 3 ? puzzles[i] : "");
        EXPECT_STREQ(box->GetSequenceStateFilter(i).GetText(), i >= 0 && i < 4 ? sequences[i] : "");
    }
    EXPECT_STREQ(box->GetCurPlayer().GetText(), "A");
    EXPECT_STREQ(box->GetCurScene().GetText(), "B");
    EXPECT_STREQ(box->GetVarName().GetText(), "n");
    EXPECT_STREQ(box->GetVarCmp().GetText(), "!=");
    EXPECT_STREQ(box->GetVarValue().GetText(), "w");
    // The filter getters can be called on any role node; an action answers empty, so callers need
    // not check the type first.
    AddNode(0x301);
    EXPECT_TRUE(Node(1)->GetPuzzleStateFilter(0).IsEmpty());
    EXPECT_TRUE(Node(1)->GetVarCmp().IsEmpty());
}

TEST_F(RoleFixture, ColoursFollowTheFamilyNotTheDocument) {
    ASSERT_TRUE(
        LoadBoxes(R"({"type":1025,"id":1,"while":true},{"type":1025,"id":2},{"type":769,"id":3})"));
    // The while setting picks a different pair of colours within the condition family: the title
    // is 0x574927 with it and 0x573127 without.
    EXPECT_EQ(Node(0)->titleColor, 0x574927u);
    EXPECT_EQ(Node(0)->bodyColor, 0x806C39u);
    EXPECT_EQ(Node(1)->titleColor, 0x573127u);
    EXPECT_EQ(Node(1)->bodyColor, 0x804939u);
    EXPECT_EQ(Node(2)->titleColor, 0x272857u);
    // Leaving out the first letter finds the word with a small or a capital C, so a key such as
    // titleColor would be caught too.
    EXPECT_EQ(SaveNode(0).find("olor"), std::string::npos);
}
