#include "GraphFixture.h"
#include "core/formats/SJsonArray.h"
#include "graph/SGraphSection.h"

using GraphJsonTest = GraphFixture;

namespace {

std::string SaveBox(const SGraphBox& box) {
    SJsonObj object;
    SArray<SGraphBox*> scope;
    scope.Add(const_cast<SGraphBox*>(&box));
    EXPECT_TRUE(box.Save(object, scope, false));
    return object.ToString(0).GetText();
}

} // namespace

TEST_F(GraphJsonTest, BoxWritesEveryMemberInOrder) {
    SGraphBox* box = AddBox("Name", 10, 20);
    box->value = "v";
    box->data = "d";
    box->comment = "c";
    box->expanded = false;
    box->resizable = true;
    box->width = 100;
    box->height = 60;
    box->upPlug = new SGraphPlug(box, SGraphPlug::kKindInput);
    box->upPlug->name = "up";
    SGraphPlug* plug = AddPlug(box, SGraphPlug::kKindOutput, "out");
    plug->data = "pd";
    const std::string all =
        R"({"type":0,"id":1,"name":"Name","value":"v","data":"d","comment":"c",)"
        R"("collapse":true,"resize":true,"width":100,"height":60,"x":10,"y":20,)"
        R"("uplug":{"id":2,"type":2,"name":"up"},"plugs":[{"id":3,"data":"pd","type":3,"name":"out"}]})";
    struct Case {
        int options;
        std::string expected;
    } cases[] = {
        {0x03, all},
        {0x23,
         R"({"type":0,"id":1,"value":"v","data":"d","comment":"c",)"
         R"("collapse":true,"resize":true,"width":100,"height":60,"x":10,"y":20,)"
         R"("uplug":{"id":2,"type":2,"name":"up"},"plugs":[{"id":3,"data":"pd","type":3,"name":"out"}]})"},
        {0x43, R"({"type":0,"id":1,"name":"Name","value":"v","data":"d","comment":"c",)"
               R"("collapse":true,"resize":true,"width":100,"height":60,"x":10,"y":20,)"
               R"("uplug":{"id":2,"type":2},"plugs":[{"id":3,"data":"pd","type":3}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        view.options = c.options;
        EXPECT_EQ(SaveBox(*box), c.expected);
    }
}

TEST_F(GraphJsonTest, UpPlugAloneGivesEmptyPlugs) {
    SGraphBox* box = AddBox("", 0, 0);
    EXPECT_EQ(SaveBox(*box), R"({"type":0,"id":1,"x":0,"y":0})");
    box->upPlug = new SGraphPlug(box, SGraphPlug::kKindInput);
    EXPECT_EQ(SaveBox(*box),
              R"({"type":0,"id":1,"x":0,"y":0,"uplug":{"id":2,"type":2},"plugs":[]})");
}

TEST_F(GraphJsonTest, ClipboardTextKeepsOnlyLinksInsideTheGroup) {
    SGraphBox* a = AddBox("a", 8, 16);
    SGraphBox* b = AddBox("b", 100, 16);
    SGraphPlug* out = AddPlug(a, SGraphPlug::kKindOutput);
    SGraphPlug* in = AddPlug(b, SGraphPlug::kKindInput);
    out->Link(in, false);
    Board().SelectBox(a, false);
    SString text;
    ASSERT_TRUE(Board().WriteClipboardText(text));
    EXPECT_STREQ(text.GetText(),
                 R"({"signature":"VNKGRAPH","boxes":[{"type":0,"id":1,"name":"a","x":8,"y":16,)"
                 R"("plugs":[{"id":3,"type":3,"trgs":[]}]}]})");
}

TEST_F(GraphJsonTest, LoadTable) {
    struct Case {
        const char* board;
        bool loads;
    } cases[] = {
        {R"({"boxes":[{"id":1,"plugs":[{"id":2,"type":3,"trgs":[9]}]}]})", false},
        {R"({"boxes":[{"id":1,"plugs":[{"id":2,"type":2,"trgs":[3]}]},{"id":4,"plugs":[{"id":3,"type":2}]}]})",
         true},
        {R"({"boxes":[{"type":99,"id":1}]})", false},
        {R"({"boxes":[{"id":1,"uplug":{"id":2,"type":3,"trgs":[2]}}]})", true},
        {R"({"boxes":[{"id":1,"uplug":{"id":2,"type":1,"trgs":[2]}},{"id":1},{"id":-4}]})", true},
        {R"({"boxes":"none","sections":7,"x":"1"})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(LoadBoard(c.board), c.loads);
        EXPECT_EQ(view.GetBoard() != nullptr, c.loads);
    }
}

TEST_F(GraphJsonTest, LinkElementAsObjectReadsLikeItsId) {
    for (const char* trgs : {"[12]", R"([{"id":12}])"}) {
        SCOPED_TRACE(trgs);
        std::string text =
            std::string(R"({"nextid":20,"boxes":[{"id":1,"plugs":[{"id":2,"type":3,"trgs":)") +
            trgs + R"(}]},{"id":11,"plugs":[{"id":12,"type":2}]}]})";
        ASSERT_TRUE(LoadBoard(text.c_str()));
        EXPECT_TRUE(Board().FindPlug(2)->IsLinkedTo(Board().FindPlug(12)));
        EXPECT_EQ(SaveBoard(),
                  R"({"nextid":20,"data":"","x":0,"y":0,"sections":[],"boxes":[)"
                  R"({"type":0,"id":1,"x":0,"y":0,"plugs":[{"id":2,"type":3,"trgs":[12]}]},)"
                  R"({"type":0,"id":11,"x":0,"y":0,"plugs":[{"id":12,"type":2}]}]})");
    }
}

TEST_F(GraphJsonTest, LoadingNeverWritesTheDocument) {
    SJsonObj graph;
    graph.GetObj("board")->Parse(R"({"boxes":[{"id":1,"plugs":[{"trgs":"x"}]}]})", nullptr);
    SString before = graph.ToString(0);
    EXPECT_TRUE(view.Load(graph, nullptr));
    EXPECT_STREQ(graph.ToString(0).GetText(), before.GetText());
    SJsonObj empty;
    EXPECT_TRUE(view.Load(empty, nullptr));
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(GraphJsonTest, StaleCounterIsRaisedAboveLoadedIds) {
    ASSERT_TRUE(LoadBoard(R"({"boxes":[{"id":5,"plugs":[{"id":6,"type":2}]}]})"));
    SGraphPlug* plug = AddPlug(Board().GetBox(0), SGraphPlug::kKindInput);
    EXPECT_EQ(plug->id, 7);
    ASSERT_TRUE(LoadBoard(R"({"nextid":3,"boxes":[{"id":9}]})"));
    EXPECT_EQ(Board().TakeNextId(), 10);
}

// The counter hands out ids up to the one below the top of the range; spent, it
// hands out 0, and a plug that would get it is not added: no id is given twice.
TEST_F(GraphJsonTest, ASpentCounterGivesNoIdTwice) {
    ASSERT_TRUE(LoadBoard(R"({"nextid":2147483645,"boxes":[{"id":1}]})"));
    SGraphBox* box = Board().GetBox(0);
    EXPECT_EQ(Board().CountIdsLeft(), 2);
    EXPECT_EQ(AddPlug(box, SGraphPlug::kKindInput)->id, 2147483645);
    EXPECT_EQ(AddPlug(box, SGraphPlug::kKindOutput)->id, 2147483646);
    EXPECT_EQ(Board().CountIdsLeft(), 0);
    EXPECT_EQ(AddPlug(box, SGraphPlug::kKindOutput), nullptr);
    EXPECT_EQ(box->plugs.GetCount(), 2);
    EXPECT_EQ(Board().TakeNextId(), 0);
    EXPECT_EQ(Board().nextId, 2147483647);
    EXPECT_EQ(Board().GetRefusedIds(), 2);
}

// A paste needs an id per box and plug: one that would pass the last id is
// refused with the board as it was, one that fits takes the last ids.
TEST_F(GraphJsonTest, APasteThatWouldPassTheLastIdIsRefused) {
    // Two boxes, two plugs, a link: four ids.
    const char* clipboard = R"({"signature":"VNKGRAPH","boxes":[)"
                            R"({"id":1,"plugs":[{"id":2,"type":3,"trgs":[4]}]},)"
                            R"({"id":3,"x":90,"plugs":[{"id":4,"type":2}]}]})";
    struct CASE {
        const char* board;
        bool pastes;
    } cases[] = {
        {R"({"nextid":2147483644,"boxes":[{"id":7}]})", false},
        {R"({"nextid":8,"boxes":[{"id":2147483647}]})", false},
        {R"({"nextid":8,"boxes":[{"id":7,"uplug":{"id":2147483646}}]})", false},
        {R"({"nextid":2147483643,"boxes":[{"id":7}]})", true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.board);
        ASSERT_TRUE(LoadBoard(c.board));
        Board().SelectBox(Board().GetBox(0), false);
        const std::string before = SaveBoard();
        const int top = view.GetUndoTop();
        EXPECT_EQ(Board().Paste(nullptr, clipboard), c.pastes);
        if (!c.pastes) {
            EXPECT_EQ(SaveBoard(), before);
            EXPECT_EQ(view.GetUndoTop(), top);
            continue;
        }
        ASSERT_EQ(Board().GetBoxCount(), 3);
        EXPECT_EQ(Board().GetBox(1)->id, 2147483643);
        EXPECT_EQ(Board().GetBox(2)->plugs[0]->id, 2147483646);
        EXPECT_TRUE(Board().GetBox(1)->plugs[0]->IsLinkedTo(Board().GetBox(2)->plugs[0]));
        EXPECT_EQ(Board().nextId, 2147483647);
        // The board is full now: a second paste changes nothing.
        const std::string full = SaveBoard();
        EXPECT_FALSE(Board().Paste(nullptr, clipboard));
        EXPECT_EQ(SaveBoard(), full);
    }
}

TEST_F(GraphJsonTest, CoordinatesAreClamped) {
    ASSERT_TRUE(LoadBoard(
        R"({"x":9999999999,"boxes":[{"id":1,"x":-5000000000,"y":2147483647,"width":4000000,"resize":true}]})"));
    SGraphBox* box = Board().GetBox(0);
    EXPECT_EQ(Board().scrollX, 1000000);
    EXPECT_EQ(box->x, -1000000);
    EXPECT_EQ(box->y, 1000000);
    EXPECT_EQ(box->width, 1000000);
}

TEST_F(GraphJsonTest, SectionsLoadAndSave) {
    struct Case {
        const char* width;
        int expected;
    } cases[] = {{"100", 128}, {"70000", 65528}, {"\"300\"", 128}, {"300", 304}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        std::string text = std::string(R"({"sections":[{"name":"A","width":)") + c.width + "}]}";
        ASSERT_TRUE(LoadBoard(text.c_str()));
        ASSERT_EQ(Board().sections.GetCount(), 1);
        EXPECT_EQ(Board().sections[0]->width, c.expected);
        EXPECT_FALSE(Board().sections[0]->HasDiagram());
    }
    ASSERT_TRUE(LoadBoard(
        R"({"sections":[{"name":"N","desc":"D","width":256,"diagram":{"board":{"boxes":[{"id":1}]}}}]})"));
    EXPECT_TRUE(Board().sections[0]->HasDiagram());
    EXPECT_EQ(SaveBoard(),
              R"({"nextid":1,"data":"","x":0,"y":0,"sections":[{"name":"N","desc":"D","width":256,)"
              R"("diagram":{"board":{"boxes":[{"id":1}]}}}],"boxes":[]})");
}

TEST_F(GraphJsonTest, PasteRefusesForeignText) {
    AddBox("a");
    for (const char* text : {"", " {\"signature\":\"VNKGRAPH\",\"boxes\":[]}",
                             "{\"signature\":\"OTHERSIG\",\"boxes\":[{}]}", "{not json",
                             "{\"signature\":7,\"boxes\":[{}]}", "[1,2]",
                             "{\"signature\":\"vnkgraph\",\"boxes\":[]}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Board().Paste(nullptr, text));
        EXPECT_EQ(Board().GetBoxCount(), 1);
    }
    EXPECT_TRUE(Board().Paste(nullptr, "{\"signature\":\"vnkgraph\",\"boxes\":[{}]}"));
}

TEST_F(GraphJsonTest, PasteSteps) {
    for (int grid : {8, 1}) {
        SCOPED_TRACE(grid);
        view.grid = grid;
        Board().Clear();
        SGraphBox* a = AddBox("a", 40, 40);
        SGraphBox* b = AddBox("b", 200, 40);
        AddPlug(a, SGraphPlug::kKindOutput)->Link(AddPlug(b, SGraphPlug::kKindInput), false);
        SArray<SGraphBox*> both;
        both.Add(a);
        both.Add(b);
        Board().SetSelection(both, a, false);
        SString text;
        ASSERT_TRUE(Board().WriteClipboardText(text));
        int step = grid == 8 ? 24 : 21;
        ASSERT_TRUE(Board().Paste(nullptr, text.GetText()));
        ASSERT_TRUE(Board().Paste(nullptr, text.GetText()));
        ASSERT_EQ(Board().GetBoxCount(), 6);
        for (int copy = 1; copy <= 2; copy++) {
            SGraphBox* pasted = Board().GetBox(copy * 2);
            EXPECT_EQ(pasted->x, 40 + copy * step);
            EXPECT_EQ(pasted->y, 40 + copy * step);
            EXPECT_TRUE(pasted->plugs[0]->IsLinkedTo(Board().GetBox(copy * 2 + 1)->plugs[0]));
            EXPECT_GT(pasted->id, b->plugs[0]->id);
        }
        EXPECT_EQ(Board().selection.GetCount(), 2);
        ExpectConsistent(Board());
    }
}

TEST_F(GraphJsonTest, PasteAtPointPutsTheCornerThere) {
    AddBox("a", 40, 40);
    Board().SelectBox(Board().GetBox(0), false);
    SString text;
    ASSERT_TRUE(Board().WriteClipboardText(text));
    VEC2 point{333, -7};
    ASSERT_TRUE(Board().Paste(&point, text.GetText()));
    EXPECT_EQ(Board().GetBox(1)->nodeRect.x, 333);
    EXPECT_EQ(Board().GetBox(1)->nodeRect.y, -7);
}

TEST_F(GraphJsonTest, PasteIsAllOrNothing) {
    Board().data = "fail";
    AddBox("a");
    int next = Board().nextId;
    int top = view.GetUndoTop();
    const char* text = R"({"signature":"VNKGRAPH","boxes":[{"id":1},{"type":7,"id":2}]})";
    EXPECT_FALSE(Board().Paste(nullptr, text));
    EXPECT_EQ(Board().GetBoxCount(), 1);
    EXPECT_EQ(Board().nextId, next);
    EXPECT_EQ(view.GetUndoTop(), top);
    Board().refusedPasteName = "only";
    EXPECT_FALSE(Board().Paste(nullptr, R"({"signature":"VNKGRAPH","boxes":[{"name":"only"}]})"));
    EXPECT_EQ(Board().GetBoxCount(), 1);
    EXPECT_EQ(Board().nextId, next);
}

TEST_F(GraphJsonTest, FixtureDocumentsRoundTrip) {
    const char* documents[] = {
        // Role-like: names not saved, links between node plugs.
        R"({"nextid":9,"data":"role","x":-40,"y":12,"sections":[],"boxes":[)"
        R"({"type":0,"id":1,"value":"On start","x":16,"y":16,"plugs":[{"id":2,"type":3,"trgs":[4,7]}]},)"
        R"({"type":0,"id":3,"comment":"hi","x":160,"y":16,"plugs":[{"id":4,"type":2},{"id":5,"type":5,"trgs":[7]}]},)"
        R"({"type":0,"id":6,"collapse":true,"x":160,"y":120,"uplug":{"id":8,"type":1},"plugs":[{"id":7,"type":4}]}]})",
        // Scenario-like: sections with a diagram, resizable boxes.
        R"({"nextid":5,"data":"","x":0,"y":0,"sections":[{"name":"Act 1","desc":"Intro","width":256,)"
        R"("diagram":{"board":{"nextid":3,"boxes":[{"id":1},{"id":2}]}}},{"name":"","desc":"","width":128,"diagram":{}}],)"
        R"("boxes":[{"type":0,"id":1,"name":"Start","resize":true,"width":120,"height":80,"x":24,"y":48,)"
        R"("plugs":[{"id":2,"type":3,"name":"go","trgs":[4]}]},{"type":0,"id":3,"name":"End","x":300,"y":48,)"
        R"("plugs":[{"id":4,"type":2,"name":"in"}]}]})",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        ASSERT_TRUE(LoadBoard(document));
        std::string saved = SaveBoard();
        EXPECT_EQ(saved, document);
        ASSERT_TRUE(LoadBoard(saved.c_str()));
        EXPECT_EQ(SaveBoard(), saved);
    }
}
