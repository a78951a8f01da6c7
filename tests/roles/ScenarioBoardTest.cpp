/*
 * Exercises the scenario board and its view: which links may be made, how boxes are named, added,
 * deleted and collected into sequences, and how the build check reports. The fixture gives the
 * view a new board before each test, and the tests put boxes on it or load them from JSON text.
 * Effects on the surroundings are read from recorded calls, in view.calls for the view and in
 * RecordingHost for the check. Tests that look at view.calls clear it first, so that only the step
 * under test shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ScenarioFixture.h"
#include "core/text/SStringArray.h"
#include "roles/CheckScripts.h"
#include "roles/PScenarioCheckHost.h"

namespace {

// What the check tells its host, in order.
class RecordingHost : public PScenarioCheckHost {
public:
    void Log(const char* line) override { calls.push_back(std::string("log ") + line); }
    void ShowFailedBox(int boxId) override { calls.push_back("show " + std::to_string(boxId)); }
    // Both callbacks append to this one list, which keeps the order between log lines and shown
    // boxes. It has no lock, so it is read only after the worker has been joined.
    std::vector<std::string> calls;
};

// Builds a scenario start(1) -> #puzzle(5) -> end(3), where each "trgs" number is the id of the
// input plug linked to. Without linkedEnd, plug 7 has no target, which leaves both the puzzle and
// the end box short of a link. puzzleEnter is pasted in raw, so it must already be escaped for
// JSON.
std::string Chain(const char* puzzleEnter, bool linkedEnd) {
    return std::string(R"({"board":{"nextid":8,"boxes":[)") +
           R"({"type":257,"id":1,"name":"start","exit":"quit","plugs":[{"id":2,"type":3,"trgs":[6]}]},)" +
           R"({"type":256,"id":5,"name":"#puzzle","enter":")" + puzzleEnter + "\"," +
           R"("plugs":[{"id":6,"type":2},{"id":7,"type":3)" + (linkedEnd ? R"(,"trgs":[4])" : "") +
           "}]}," + R"({"type":260,"id":3,"name":"end","plugs":[{"id":4,"type":2}]}]}})";
}

} // namespace

class ScenarioBoardTest : public ScenarioFixture {
protected:
    void SetUp() override {
        ScenarioFixture::SetUp();
        view.board = view.CreateBoard();
    }
};

TEST_F(ScenarioBoardTest, LinksNeitherCloseALoopNorRepeatAPath) {
    PBox* a = AddBox(256, "#a");
    PBox* b = AddBox(256, "#b");
    PBox* c = AddBox(256, "#c");
    PBox* d = AddBox(256, "#d");
    Link(a, 1, b, 0);
    Link(b, 1, c, 0);
    // With a -> b -> c in place, a direct a -> c closes no loop but is refused, since a already
    // reaches c through b. The next two would close loops, c -> a through the chain and a -> a on
    // its own.
    EXPECT_FALSE(Board().CanConnect(a->GetPlug(1), c->GetPlug(0)));
    EXPECT_FALSE(Board().CanConnect(c->GetPlug(1), a->GetPlug(0)));
    EXPECT_FALSE(Board().CanConnect(a->GetPlug(1), a->GetPlug(0)));
    EXPECT_TRUE(Board().CanConnect(a->GetPlug(1), d->GetPlug(0)));
    EXPECT_FALSE(Board().CanConnect(nullptr, d->GetPlug(0)));
}

TEST_F(ScenarioBoardTest, ADroppedLinkTakesThePlugThatFits) {
    PBox* puzzle = AddBox(256, "#p");
    PBox* end = AddBox(260);
    PBox* start = AddBox(257);
    PBox* either = AddBox(261);
    view.calls.clear();
    // A start box has only an output and an end box only an input, so neither offers a partner for
    // a plug of the same direction.
    EXPECT_FALSE(Board().ConnectOnDrop(puzzle->GetPlug(1), start));
    EXPECT_FALSE(Board().ConnectOnDrop(puzzle->GetPlug(0), end));
    // ConnectOnDrop answers whether the drop fits; the link itself is checked after the Connect
    // call that follows.
    ASSERT_TRUE(Board().ConnectOnDrop(puzzle->GetPlug(1), end));
    Board().Connect(puzzle->GetPlug(1), end);
    EXPECT_TRUE(puzzle->GetPlug(1)->IsLinkedTo(end->GetPlug(0)));
    ASSERT_TRUE(Board().ConnectOnDrop(puzzle->GetPlug(0), either));
    Board().Connect(puzzle->GetPlug(0), either);
    // Dragging from an input turns the link round: the box dropped on becomes the source. Its
    // first output, plug 2, is used, and plugs 3 and 4 stay empty.
    EXPECT_TRUE(either->GetPlug(2)->IsLinkedTo(puzzle->GetPlug(0)));
    EXPECT_EQ(either->GetPlug(3)->targets.GetCount() + either->GetPlug(4)->targets.GetCount(), 0);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "modified"), view.calls.end());
}

TEST_F(ScenarioBoardTest, DeletingASelectionKeepsTheStartBox) {
    PBox* start = AddBox(257);
    PBox* puzzle = AddBox(256, "#p");
    SArray<SGraphBox*> all;
    all.Add(start);
    all.Add(puzzle);
    // The start box is part of the selection, so its survival comes from the delete itself and not
    // from having been left out.
    view.board->SetSelection(all, start, /*record=*/false);
    view.calls.clear();
    view.board->DeleteSelection();
    ASSERT_EQ(view.board->GetBoxCount(), 1);
    EXPECT_EQ(view.board->GetBox(0), start);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "modified"), view.calls.end());
}

TEST_F(ScenarioBoardTest, NamesAreGeneratedCountedFoundAndListed) {
    AddBox(256, "#box");
    PBox* second = AddBox(256, "#BOX2");
    // "#BOX2" blocks "#box2" because names are compared without case, so the first free number is
    // 3.
    EXPECT_STREQ(Board().NewBoxName().GetText(), "#box3");
    AddBox(258, "#seq");
    PBox* seqEnd = AddBox(262, "#Seq");
    AddBox(258, "#half");
    AddBox(256, "plain");
    AddBox(260);
    // Counts sequence starts and ends together, ignoring case: "#seq" and "#Seq" make 2. The
    // puzzle "#box" does not count, and an empty name gives 0.
    EXPECT_EQ(Board().CountSequenceBoxes("#SEQ"), 2);
    EXPECT_EQ(Board().CountSequenceBoxes("#half"), 1);
    EXPECT_EQ(Board().CountSequenceBoxes("#box"), 0);
    EXPECT_EQ(Board().CountSequenceBoxes(""), 0);
    // The second argument narrows the search to one type, and 0 accepts any. "#seq" exists, but
    // not as type 256, so the answer is 0, the value for not found.
    EXPECT_EQ(Board().FindBoxId("#seq", 256), 0);
    EXPECT_EQ(Board().FindBoxId("#SEQ", 262), seqEnd->id);
    EXPECT_EQ(Board().FindBoxId("#box2", 0), second->id);
    EXPECT_EQ(Board().FindBoxId("", 0), 0);
    SStringArray names;
    Board().ListBoxNames(names, 0);
    ASSERT_EQ(names.GetCount(), 4);
    EXPECT_EQ(names.GetFlags(), 0u);
    std::vector<std::string> listed;
    for (int i = 0; i < names.GetCount(); i++)
        listed.push_back(names[i]->GetText());
    // "#Seq" is folded into the "#seq" added before it, and "plain" and the end box are left out.
    // The order ignores case: by character code "#BOX2" would come before "#box".
    EXPECT_EQ(listed, (std::vector<std::string>{"#box", "#BOX2", "#half", "#seq"}));
}

TEST_F(ScenarioBoardTest, NamesAreRefusedWithTheirMessage) {
    PBox* puzzle = AddBox(256, "#p");
    AddBox(256, "#other");
    PBox* start = AddBox(257);
    PBox* pairStart = AddBox(258, "#pair");
    AddBox(262, "#pair");
    PBox* loneStart = AddBox(258, "#a");
    PBox* loneEnd = AddBox(262, "#b");
    // A null message means the name is accepted. The stored text is what CheckBoxName leaves in
    // its by-reference argument, which can change even when the name is refused.
    struct CASE {
        SGraphBox* box;
        const char* name;
        const char* message;
        const char* stored;
    };
    // A missing "#" is put in front, except on an empty name: "two words" is refused yet comes
    // back as "#two words". A sequence start and end may share a name, so the lone "#b" end may
    // take "#a" from the lone start. A third user is refused, as with "#pair", and so is a start
    // that would leave its own partner, as with "#b" for pairStart.
    const CASE cases[] = {
        {nullptr, "#x", "Box not valid", "#x"},
        {start, "#x", "Box not valid", "#x"},
        {puzzle, "door", nullptr, "#door"},
        {puzzle, "", "The name is not valid", ""},
        {puzzle, "two words", "The name is not valid", "#two words"},
        {puzzle, "#OTHER", "The name already exists", "#OTHER"},
        {puzzle, "#a", "The name already exists", "#a"},
        {loneEnd, "#a", nullptr, "#a"},
        {pairStart, "#b", "The name already exists", "#b"},
        {loneStart, "#b", nullptr, "#b"},
        {loneStart, "#pair", "The name already exists", "#pair"},
    };
    for (const CASE& test : cases) {
        SCOPED_TRACE(test.name);
        SString name(test.name);
        const char* message = Board().CheckBoxName(test.box, name);
        EXPECT_STREQ(message ? message : "", test.message ? test.message : "");
        EXPECT_STREQ(name.GetText(), test.stored);
    }
}

TEST_F(ScenarioBoardTest, TheBuildCheckRunsOnAWorkerThread) {
    struct CASE {
        const char* name;
        std::string scenario;
        bool passes;
        int failedId;
        std::vector<std::string> calls;
    };
    const CASE cases[] = {
        {"clean", Chain("", true), true, 0, {}},
        {"unlinked",
         Chain("", false),
         false,
         5,
         {"log ERROR: box #puzzle is not linked", "log ERROR: box end is not linked"}},
        {"unparsable",
         Chain("quit\\nend", true),
         false,
         5,
         {"log ERROR: box #puzzle: enter script does not compile at line 2", "log Aborted",
          "show 5"}},
        {"unloadable", R"({"board":{"boxes":[{"type":259,"id":1}]}})", false, 0, {}},
    };
    for (const CASE& test : cases) {
        SCOPED_TRACE(test.name);
        SJsonObj scenario;
        ASSERT_TRUE(scenario.Parse(test.scenario.c_str(), nullptr));
        HookScenarioView hidden;
        RecordingHost host;
        // Starts at -1, a value no case expects, so the 0 of the "clean" and "unloadable" cases
        // proves that the check writes it.
        int failedId = -1;
        bool passed = false;
        // The lambda holds the locals of this loop pass by reference, so the join must come before
        // they are read or go out of scope.
        std::thread worker([&] { passed = CheckScripts(scenario, hidden, failedId, host); });
        worker.join();
        EXPECT_EQ(passed, test.passes);
        EXPECT_EQ(failedId, test.failedId);
        EXPECT_EQ(host.calls, test.calls);
    }
}

TEST_F(ScenarioBoardTest, TheBoardOfAPageIsItsViewsBoard) {
    EXPECT_EQ(GetBoardOfPage(view), view.board.get());
    HookScenarioView empty;
    EXPECT_EQ(GetBoardOfPage(empty), nullptr);
}

TEST_F(ScenarioBoardTest, NewBoxesSnapDownToTheGridWithTheirKindsPlugs) {
    struct CASE {
        int grid;
        int x;
        int y;
        int snappedX;
        int snappedY;
    };
    // Snapping rounds towards minus infinity: on a grid of 8, -13 becomes -16, where cutting off
    // the fraction would give -8. Grids of 1 and 0 leave the position as it is, so 0 must not
    // reach a division.
    const CASE cases[] = {
        {8, -13, 13, -16, 8}, {8, 16, -1, 16, -8}, {1, -13, 7, -13, 7}, {0, 5, -5, 5, -5}};
    for (const CASE& test : cases) {
        SCOPED_TRACE(test.x);
        view.board->grid = test.grid;
        view.calls.clear();
        PBox* box = view.AddNewBox(256, "#p", VEC2{test.x, test.y});
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->x, test.snappedX);
        EXPECT_EQ(box->y, test.snappedY);
        EXPECT_EQ(view.board->currentBox, box);
        // The whole list is compared, so one show followed by one "modified" is all that adding a
        // box may report.
        EXPECT_EQ(view.calls,
                  (std::vector<std::string>{"show " + std::to_string(box->id), "modified"}));
    }
    view.board->grid = 8;
    PBox* either = view.AddNewBox(261, "ignored", VEC2{0, 0});
    // Type 261 has a fixed name, so the one passed in is dropped. Its plugs are two inputs, then
    // three outputs; indexes 1 and 2 check both sides of that border.
    EXPECT_STREQ(either->name.GetText(), "or");
    ASSERT_EQ(either->plugs.GetCount(), 5);
    EXPECT_EQ(either->GetPlug(1)->kind, SGraphPlug::kKindInput);
    EXPECT_EQ(either->GetPlug(2)->kind, SGraphPlug::kKindOutput);
    EXPECT_EQ(view.AddNewBox(259, "#x", VEC2{0, 0}), nullptr);

    PBox* start = view.AddSequenceBoxes("#seq", VEC2{40, 16});
    ASSERT_NE(start, nullptr);
    // Only the start box is returned. The end box is added after it and is therefore the last on
    // the board.
    PBox* end = Box(view.board->GetBoxCount() - 1);
    EXPECT_EQ(end->GetType(), 262);
    EXPECT_STREQ(end->name.GetText(), "#seq");
    EXPECT_EQ(end->y, start->y);
    // The end box is placed two start widths to the right, then snapped. With a width of 90, 40 +
    // 180 = 220 would become 216.
    EXPECT_EQ(end->x, SnapDownToGrid(40 + 2 * start->nodeRect.w, 8));
}

TEST_F(ScenarioBoardTest, ASequenceListsEachBoxOnceUpToItsEnd) {
    // seq -> a -> or; or(out 2) -> b -> SEQ end -> after; or(out 4) -> SEQ end; seq -> "#Seq" end.
    PBox* seq = AddBox(258, "#seq");
    PBox* a = AddBox(256, "#a");
    PBox* either = AddBox(261);
    PBox* b = AddBox(256, "#b");
    PBox* end = AddBox(262, "#seq");
    PBox* after = AddBox(256, "#after");
    // Differs from "#seq" only in case. The walk compares names exactly, unlike the board's name
    // lookups, so this box does not end the sequence and the one behind it is listed too.
    PBox* otherCase = AddBox(262, "#Seq");
    PBox* beyond = AddBox(256, "#beyond");
    Link(seq, 1, a, 0);
    Link(a, 1, either, 0);
    Link(either, 2, b, 0);
    Link(b, 1, end, 0);
    Link(end, 1, after, 0);
    Link(either, 4, end, 0);
    Link(either, 3, otherCase, 0);
    Link(otherCase, 1, beyond, 0);
    SArray<SGraphBox*> list;
    view.CollectSequenceBoxes(seq, list);
    std::vector<SGraphBox*> listed;
    for (int i = 0; i < list.GetCount(); i++)
        listed.push_back(list[i]);
    // The walk goes level by level: the three targets of the "or" box come before "#beyond". The
    // end box is reached from both b and the "or" box but listed once, and "#after" is missing
    // because the walk stops at the end box.
    EXPECT_EQ(listed, (std::vector<SGraphBox*>{seq, a, either, b, otherCase, end, beyond}));
}

TEST_F(ScenarioBoardTest, ALoopedSequenceWalkEnds) {
    // Plug 6 of the second box leads back to plug 2 of the first. CanConnect refuses such a link,
    // so the loop is brought in by loading; the walk has to remember visited boxes to finish.
    ASSERT_TRUE(LoadBoxes(
        R"({"type":258,"id":1,"name":"s","plugs":[{"id":2,"type":2},{"id":3,"type":3,"trgs":[5]}]},)"
        R"({"type":256,"id":4,"name":"b","plugs":[{"id":5,"type":2},{"id":6,"type":3,"trgs":[2]}]})"));
    SArray<SGraphBox*> list;
    view.CollectSequenceBoxes(Box(0), list);
    EXPECT_EQ(list.GetCount(), 2);
}
