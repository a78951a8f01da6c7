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
    std::vector<std::string> calls;
};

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
    EXPECT_FALSE(Board().ConnectOnDrop(puzzle->GetPlug(1), start));
    EXPECT_FALSE(Board().ConnectOnDrop(puzzle->GetPlug(0), end));
    ASSERT_TRUE(Board().ConnectOnDrop(puzzle->GetPlug(1), end));
    Board().Connect(puzzle->GetPlug(1), end);
    EXPECT_TRUE(puzzle->GetPlug(1)->IsLinkedTo(end->GetPlug(0)));
    ASSERT_TRUE(Board().ConnectOnDrop(puzzle->GetPlug(0), either));
    Board().Connect(puzzle->GetPlug(0), either);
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
    EXPECT_STREQ(Board().NewBoxName().GetText(), "#box3");
    AddBox(258, "#seq");
    PBox* seqEnd = AddBox(262, "#Seq");
    AddBox(258, "#half");
    AddBox(256, "plain");
    AddBox(260);
    EXPECT_EQ(Board().CountSequenceBoxes("#SEQ"), 2);
    EXPECT_EQ(Board().CountSequenceBoxes("#half"), 1);
    EXPECT_EQ(Board().CountSequenceBoxes("#box"), 0);
    EXPECT_EQ(Board().CountSequenceBoxes(""), 0);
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
    struct CASE {
        SGraphBox* box;
        const char* name;
        const char* message;
        const char* stored;
    };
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
        {"unlinked", Chain("", false), false, 5, {}},
        {"unparsable", Chain("quit\\nend", true), false, 5, {"log Aborted", "show 5"}},
        {"unloadable", R"({"board":{"boxes":[{"type":259,"id":1}]}})", false, 0, {}},
    };
    for (const CASE& test : cases) {
        SCOPED_TRACE(test.name);
        SJsonObj scenario;
        ASSERT_TRUE(scenario.Parse(test.scenario.c_str(), nullptr));
        HookScenarioView hidden;
        RecordingHost host;
        int failedId = -1;
        bool passed = false;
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
