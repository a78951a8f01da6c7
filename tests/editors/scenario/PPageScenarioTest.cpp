/*
 * Tests the scenario page below the level of keys and mouse: naming rules, lookup by name, loading
 * and saving, and how a rename or a search reaches the scripts of an open project. The calls go
 * straight to the page, while the view supplies the board and the scripted answers. Tests that
 * need project scripts call OpenProject first, which registers the page's scripts with the
 * project. Two tests bind a page of their own to the shared view and hand the view back to the
 * fixture's page at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "core/text/SStringArray.h"
#include "editors/scenario/ScenarioViewTest.h"
#include "editors/script/PGuiCode.h"
#include "editors/script/PGuiVisual.h"
#include "graph/SGraphPlug.h"
#include "roles/PBoxPuzzle.h"
#include "roles/ScenarioTypes.h"
#include "script/FINDCODE.h"

namespace {

// Puzzle #a 10; a complete sequence #s (start 20, end 21); an unpaired start #x 30
// and an unpaired end #y 40; the start box 1 and an OR box 50, whose names lack "#".
constexpr const char* kNames =
    R"({"boxes":[{"type":257,"id":1,"name":"start"},{"type":256,"id":10,"name":"#a"},)"
    R"({"type":258,"id":20,"name":"#s"},{"type":262,"id":21,"name":"#S"},)"
    R"({"type":258,"id":30,"name":"#x"},{"type":262,"id":40,"name":"#y"},)"
    R"({"type":261,"id":50,"name":"or"}]})";

// A project whose init script resolves #box2 and whose dialog sentence names #BOX.
constexpr const char* kProject =
    R"({"general":{"version":"15"},)"
    R"("project":{"game":{"scripts":{"init":"success #box2\r\n"}}},)"
    R"("dialogs":[{"uid":"D_TALK","sid":1,"dialog":{"sentence":{"sentences":[{"sentences":[)"
    R"({"id":4,"onSay":"#BOX"},{"id":6,"onShow":"#solo"}]}]}}}],)"
    R"("meta":{"nextAssetID":2}})";

// A box whose save always fails.
class UnsavableBox : public SGraphBox {
public:
    // Adding one of these to the board makes a save fail part way through, whatever the other
    // boxes hold.
    bool Save(SJsonObj&, const SArray<SGraphBox*>&, bool) const override { return false; }
};

class PPageScenarioTest : public ScenarioViewTest {
protected:
    // Languages and the page's scripts are set up before the project is opened from a file written
    // into the test's folder. The log is cleared last, so that a test sees its own entries and not
    // those of the opening.
    void OpenProject() {
        ASSERT_TRUE(shell->project.LoadBuiltInLanguages());
        MakeFolder("Game");
        MakeFile("Game/Game.varnok", kProject);
        shell->project.SetScenarioScripts(&page.GetScripts());
        ASSERT_TRUE(shell->project.OpenProject(Path("Game\\Game.varnok").c_str(), false));
        shell->log.clear();
    }
    // Undoes OpenProject in reverse: the project is closed while the scripts are still registered,
    // then the pointer to them is withdrawn before the base class takes the fixture down. Tests
    // that opened no project pass through the same steps.
    void TearDown() override {
        if (shell->project.IsProjectOpen()) shell->project.CloseProject();
        shell->project.SetScenarioScripts(nullptr);
        ScenarioViewTest::TearDown();
    }
};

} // namespace

TEST_F(PPageScenarioTest, NamesAreCheckedAppliedAndPaired) {
    struct CASE {
        int box;
        const char* name;
        bool accepted;
        const char* message; // "" for none
        std::vector<std::string> names;
    };
    // Names match without regard to case, so "#S" clashes with "#s", and a missing "#" is added. A
    // second box may take a used name just to complete a sequence: one start and one end, neither
    // already paired. That is why 40 may become "#x", while puzzle 10 and the paired end 21 may
    // not.
    const CASE cases[] = {
        {10,
         "door",
         true,
         "",
         {"1:start", "10:#door", "20:#s", "21:#S", "30:#x", "40:#y", "50:or"}},
        {10, "", false, "The name is not valid", {}},
        {10, "a b", false, "The name is not valid", {}},
        {10, "#S", false, "The name already exists", {}},
        {10, "#X", false, "The name already exists", {}},
        {1, "#go", false, "Box not valid", {}},
        {50, "#go", false, "Box not valid", {}},
        // The unpaired end #y joins the unpaired start #x.
        {40, "#x", true, "", {"1:start", "10:#a", "20:#s", "21:#S", "30:#x", "40:#x", "50:or"}},
        // A box of a complete pair cannot leave it for another box.
        {21, "#x", false, "The name already exists", {}},
        // Two starts never pair.
        {20, "#x", false, "The name already exists", {}},
        // Renaming a paired start renames its end.
        {20, "#t", true, "", {"1:start", "10:#a", "20:#t", "21:#t", "30:#x", "40:#y", "50:or"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.box) + " " + c.name);
        // Loading afresh for each case undoes the previous rename, so the expected lists all start
        // from kNames.
        ASSERT_TRUE(Load(kNames));
        const std::vector<std::string> before = Names();
        shell->log.clear();
        shell->modified = false;
        // Refusal has to leave no trace: one message, the names as before and the page unmodified.
        // Acceptance gives no message and sets modified.
        EXPECT_EQ(page.CheckBoxName(Box(c.box), c.name, /*propagate=*/false), c.accepted);
        EXPECT_EQ(shell->Logged("message"),
                  *c.message ? std::vector<std::string>{std::string("message ") + c.message}
                             : std::vector<std::string>{});
        EXPECT_EQ(Names(), c.accepted ? c.names : before);
        EXPECT_EQ(shell->modified, c.accepted);
    }
}

TEST_F(PPageScenarioTest, NewNamesFindingAndListing) {
    ASSERT_TRUE(
        Load(R"({"boxes":[{"type":256,"id":3,"name":"#box"},{"type":256,"id":4,"name":"#BOX2"},)"
             R"({"type":258,"id":5,"name":"#seq"},{"type":262,"id":6,"name":"#Seq"},)"
             R"({"type":261,"id":7,"name":"or"}]})"));
    // "#box" is taken and "#BOX2" blocks "#box2" despite its case, so the first free name is
    // "#box3".
    EXPECT_STREQ(page.NewBoxName().GetText(), "#box3");
    struct CASE {
        const char* name;
        int type;
        int id;
    };
    // Type 0 matches a box of any type and an id of 0 means nothing was found. "#seq" without a
    // type gives the start box 5, the first of the pair, while "#SEQ" with type 262 gives the end
    // box 6.
    const CASE cases[] = {{"#Box2", 256, 4}, {"#seq", 256, 0}, {"#SEQ", 262, 6},
                          {"#seq", 0, 5},    {"", 0, 0},       {"or", 0, 7}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.type));
        EXPECT_EQ(page.FindBoxId(c.name, c.type), c.id);
    }
    SStringArray names;
    // A name already in the list has to survive and be sorted in with the new ones. The pair
    // appears once, in the spelling of its start box, and the OR box is left out because its name
    // lacks the "#".
    names.Add("#zeta");
    page.ListBoxNames(names, 0);
    std::vector<std::string> listed;
    for (int i = 0; i < names.GetCount(); i++)
        listed.emplace_back(names.GetString(i).GetText());
    EXPECT_EQ(listed, (std::vector<std::string>{"#box", "#BOX2", "#seq", "#zeta"}));
    EXPECT_EQ(page.CountSequenceBoxes("#SEQ"), 2);
}

TEST_F(PPageScenarioTest, SelectBoxTakesOnlyAnIdABoxHas) {
    ASSERT_TRUE(Load(kNames));
    Select(10);
    // Neither 0 nor 99 belongs to a box. A failed call must leave both the selection and the box
    // shown in the page on 10.
    for (int id : {0, 99}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(page.SelectBox(id));
        EXPECT_EQ(Current(), Box(10));
        EXPECT_EQ(page.GetShownBox(), Box(10));
    }
    EXPECT_TRUE(page.SelectBox(40));
    EXPECT_EQ(Current(), Box(40));
    EXPECT_EQ(Board().selection.GetCount(), 1);
    EXPECT_EQ(page.GetShownBox(), Box(40));
}

TEST_F(PPageScenarioTest, TheTemplateLinksStartPuzzleAndEnd) {
    SMem text("BINARY", 159);
    SJsonObj scenario;
    ASSERT_TRUE(scenario.Read(&text, -1));
    ASSERT_TRUE(page.LoadScenario(scenario));
    // The names come in board order, not by id: the puzzle 5 stands between the start 1 and the
    // end 3.
    EXPECT_EQ(Names(), (std::vector<std::string>{"1:start", "5:#puzzle", "3:end"}));
    EXPECT_EQ(view->startBox, Box(1));
    // The last plug of these boxes is their output. One target for each gives the chain 1 -> 5 ->
    // 3.
    EXPECT_TRUE(Box(1)->GetLastPlug()->targets.GetCount() == 1 &&
                Box(1)->GetLastPlug()->targets[0]->box == Box(5));
    EXPECT_TRUE(Box(5)->GetLastPlug()->targets.GetCount() == 1 &&
                Box(5)->GetLastPlug()->targets[0]->box == Box(3));
    EXPECT_EQ(view->FindUnlinkedBox(), nullptr);
    view->answers = {std::nullopt};
    const PBox* made = view->NewPuzzleBox(/*atCentre=*/true);
    ASSERT_NE(made, nullptr);
    // The new box must continue after the ids the template uses up, counting plugs as well as
    // boxes, or two objects would share an id. Its name is the default, as the question is
    // cancelled.
    EXPECT_EQ(made->id, 8);
    EXPECT_STREQ(made->name.GetText(), "#box");
}

TEST_F(PPageScenarioTest, SavingNeverLosesTheScenario) {
    // Compared as text after the failed save, so it has to be written just as ToString(0) prints
    // it, including the order of the members.
    const std::string stored =
        R"({"board":{"boxes":[{"type":256,"id":2,"name":"#keep","x":0,"y":40}],"nextid":3}})";
    struct CASE {
        const char* trace;
        const char* board; // loaded instead of the stored one; null: the stored one
        bool unsavable;    // a box that fails its save joins the board
    };
    const CASE cases[] = {
        {"a box of an unknown type fails the load", R"({"boxes":[{"type":259,"id":2}]})", false},
        {"a box fails its save", nullptr, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.trace);
        SJsonObj member;
        ASSERT_TRUE(member.Parse(stored.c_str(), nullptr));
        if (c.board) {
            // The bad board goes into an object of its own, so that member still holds the stored
            // scenario when the save is tried. After the failed load the view is disabled.
            SJsonObj other;
            ASSERT_TRUE(other.GetObj("board")->Parse(c.board, nullptr));
            EXPECT_FALSE(page.LoadScenario(other));
            EXPECT_FALSE(view->enabled);
        } else {
            ASSERT_TRUE(page.LoadScenario(member));
        }
        // Here the load succeeded and the failure comes from the save itself, so a partly built
        // board must not have replaced the stored one.
        if (c.unsavable) Board().AddBox(std::make_unique<UnsavableBox>(), /*record=*/false);
        EXPECT_FALSE(page.SaveScenario(member));
        EXPECT_EQ(std::string(member.ToString(0).GetText()), stored);
    }
    // A clean board replaces only "board", keeping the other members in place.
    SJsonObj member;
    ASSERT_TRUE(member.Parse(R"({"note":1,"board":{"boxes":[]},"more":true})", nullptr));
    ASSERT_TRUE(Load(R"({"boxes":[{"type":256,"id":2,"name":"#new","x":0,"y":40}]})"));
    ASSERT_TRUE(page.SaveScenario(member));
    // The key positions are checked because removing "board" and adding it again would move it
    // behind "more".
    EXPECT_EQ(member.GetKeyAt(0), std::string("note"));
    EXPECT_EQ(member.GetKeyAt(1), std::string("board"));
    EXPECT_EQ(member.GetKeyAt(2), std::string("more"));
    EXPECT_STREQ(
        member.GetObj("board")->GetArray("boxes")->GetObjAt(0)->GetString("name").GetText(),
        "#new");
}

TEST_F(PPageScenarioTest, ARenameWritesThePagesBackBeforeTheProjectFollows) {
    OpenProject();
    // The name "#box2" is used in two places: the enter script of box 3 and the project's init
    // script. The rename has to reach both.
    ASSERT_TRUE(Load(R"({"boxes":[{"type":256,"id":2,"name":"#box2"},)"
                     R"({"type":256,"id":3,"name":"#c","enter":"success #box2"}]})"));
    ASSERT_TRUE(page.CheckBoxName(Box(2), "#gate", /*propagate=*/true));
    // The order matters: open pages write their text into the project first, and the references
    // are replaced after that. The other way round, a later flush could put the old name back.
    EXPECT_EQ(shell->log, (std::vector<std::string>{"flush", "references renamed"}));
    EXPECT_STREQ(Box(3)->enterScript.GetText(), "success #gate");
    SJsonObj& document = shell->project.GetProjectDocument();
    // The line end after the name has to survive, so the replacement covers the name alone.
    EXPECT_STREQ(
        document.GetObj("project")->GetObj("game")->GetObj("scripts")->GetString("init").GetText(),
        "success #gate\r\n");

    // A box just made does not propagate its first name.
    shell->log.clear();
    ASSERT_TRUE(page.CheckBoxName(Box(3), "#d", /*propagate=*/false));
    EXPECT_TRUE(shell->log.empty());
}

TEST_F(PPageScenarioTest, PuzzleStatisticsCountScriptsAndSentences) {
    OpenProject();
    ASSERT_TRUE(
        Load(R"({"boxes":[{"type":256,"id":2,"name":"#box"},{"type":256,"id":3,"name":"#box2"},)"
             R"({"type":256,"id":4,"name":"#solo"},{"type":256,"id":5,"name":"#none"},)"
             R"({"type":256,"id":6,"name":"#c","exit":"success #none2"}]})"));
    // Until FindCode has run, a puzzle holds a marker value, which keeps "not counted" apart from
    // a count of 0.
    EXPECT_EQ(dynamic_cast<PBoxPuzzle*>(Box(2))->successCount, PBoxPuzzle::kNotCounted);
    page.FindCode();
    struct CASE {
        int id;
        int count;
    };
    // "success #box2" also counts for #box: the search is a substring search.
    const CASE cases[] = {{2, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 0}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(dynamic_cast<PBoxPuzzle*>(Box(c.id))->successCount, c.count);
    }

    // Showing opens the first script hit, else the first sentence.
    struct SHOW {
        const char* name;
        bool found;
        std::vector<std::string> log;
        int selected; // the box a hit in its script selects; 0 none
    };
    // "#box2" is found in the init script and opens page 0, "#solo" opens sentence 6 of its
    // dialog, and "#none" selects box 6, whose exit script holds the hit, without a log entry.
    const SHOW shows[] = {{"#box2", true, {"page 0"}, 0},
                          {"#solo", true, {"open D_TALK 6"}, 0},
                          {"#none", true, {}, 6},
                          {"#nothing", false, {}, 0}};
    for (const SHOW& s : shows) {
        SCOPED_TRACE(s.name);
        shell->log.clear();
        // A selection left by the previous case would hide whether this one selected a box.
        Board().ClearSelection(false);
        FINDCODE index;
        BuildCodeIndex(shell->project, index);
        EXPECT_EQ(page.FindBoxCalls(index, s.name, nullptr, /*show=*/true), s.found);
        EXPECT_EQ(shell->log, s.log);
        EXPECT_EQ(Current(), s.selected ? Box(s.selected) : nullptr);
    }
}

namespace {

// A page whose rename dialog answers the names given and records those it was shown.
class AnsweringPage : public PPageScenario {
public:
    // Answers correspond to names by position. An empty list of answers returns false, as a
    // cancelled dialog does. shown is added to and never cleared, so it grows over several calls
    // on one page.
    bool AskNewNames(const SStringArray& names, SStringArray& newNames) override {
        for (int i = 0; i < names.GetCount(); i++)
            shown.emplace_back(names.GetString(i).GetText());
        for (const std::string& name : answers)
            newNames.Add(name.c_str());
        return !answers.empty();
    }
    std::vector<std::string> shown;
    std::vector<std::string> answers;
};

} // namespace

TEST_F(PPageScenarioTest, RenameBoxesTakesTheSortedNamesInOrderAndStopsAtARefusal) {
    AnsweringPage renaming;
    // The view now works with this local page. It must be given the fixture's page again before
    // the function ends, because the local page is destroyed then.
    renaming.BindView(view);
    ASSERT_TRUE(renaming.LoadScenario([] {
        SJsonObj scenario;
        scenario.GetObj("board")->Parse(
            R"({"boxes":[{"type":257,"id":1,"name":"start"},{"type":256,"id":2,"name":"#b"},)"
            R"({"type":256,"id":3,"name":"#a"},{"type":256,"id":4,"name":"#d"},)"
            R"({"type":256,"id":5,"name":"#c"}]})",
            nullptr);
        return scenario;
    }()));
    SArray<SGraphBox*> selected;
    // The start box is selected as well, but its name is fixed, so the dialog does not list it.
    // The others are chosen out of order to show that the list is sorted by name.
    for (int id : {2, 1, 3, 4})
        selected.Add(Board().FindBoxById(id));
    Board().SetSelection(selected, selected[0], /*record=*/false);
    // #a keeps its name but for case, #b takes a taken name and stops #d.
    renaming.answers = {"#A", "#c", "#e"};
    renaming.RenameBoxes();
    EXPECT_EQ(renaming.shown, (std::vector<std::string>{"#a", "#b", "#d"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"1:start", "2:#b", "3:#a", "4:#d", "5:#c"}));
    EXPECT_EQ(shell->Logged("message"),
              (std::vector<std::string>{"message The name already exists"}));

    // The selection is still the same, so the three answers again belong to #a, #b and #d. Giving
    // #a its own name is no clash, and the other two are renamed.
    renaming.answers = {"#a", "#f", "#g"};
    renaming.RenameBoxes();
    EXPECT_EQ(Names(), (std::vector<std::string>{"1:start", "2:#f", "3:#a", "4:#g", "5:#c"}));
    view->SetPage(&page);
}

TEST_F(PPageScenarioTest, ARenameOfSeveralBoxesIsAllOrNothing) {
    OpenProject();
    AnsweringPage renaming;
    renaming.BindView(view);
    // Sorted for the dialog: the sequence pair #b, then #box2, #c and #d.
    const std::string board =
        R"({"boxes":[{"type":256,"id":2,"name":"#box2","enter":"success #box2"},)"
        R"({"type":256,"id":3,"name":"#c"},{"type":256,"id":4,"name":"#d"},)"
        R"({"type":258,"id":5,"name":"#b"},{"type":262,"id":6,"name":"#b"}]})";
    struct CASE {
        const char* trace;
        std::vector<std::string> answers;
        std::vector<std::string> names; // empty: every box keeps its name
        const char* message;            // "" for none
    };
    // The pair #b is listed once, so four answers cover five boxes. In the first case #d asks for
    // "#t", which the first answer has just given to the pair. In the last, #c may take "#box2"
    // because box 2 has already become "#gate".
    const CASE cases[] = {
        {"the last name is taken by the renamed pair",
         {"#t", "#gate", "#x", "#t"},
         {},
         "message The name already exists"},
        {"the last name is not valid",
         {"#t", "#gate", "#x", "a b"},
         {},
         "message The name is not valid"},
        {"a name freed by an earlier rename is taken",
         {"#t", "#gate", "#box2", "#d"},
         {"2:#gate", "3:#box2", "4:#d", "5:#t", "6:#t"},
         ""},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.trace);
        // Reloads the board but not the project, whose scripts carry over from case to case. The
        // case that succeeds must therefore stay last: it changes the init script, which the
        // failing cases expect to read "success #box2".
        ASSERT_TRUE(renaming.LoadScenario([&board] {
            SJsonObj scenario;
            scenario.GetObj("board")->Parse(board.c_str(), nullptr);
            return scenario;
        }()));
        const std::vector<std::string> before = Names();
        SArray<SGraphBox*> selected;
        // Both halves of the sequence are selected, although they share one entry in the dialog
        // and are renamed together.
        for (int id : {2, 3, 4, 5, 6})
            selected.Add(Board().FindBoxById(id));
        Board().SetSelection(selected, selected[0], /*record=*/false);
        shell->log.clear();
        shell->modified = false;
        renaming.answers = c.answers;
        renaming.RenameBoxes();
        const bool renamed = !c.names.empty();
        EXPECT_EQ(Names(), renamed ? c.names : before);
        EXPECT_EQ(shell->Logged("message"),
                  *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(shell->modified, renamed);
        // A refused set must not touch the project, even though its earlier names were acceptable
        // by themselves.
        EXPECT_EQ(shell->Logged("references").empty(), !renamed);
        // After the successful case the references follow the box that was "#box2" and is now
        // "#gate". They must not stay on "#box2", which by then names a different box, number 3.
        const char* reference = renamed ? "success #gate" : "success #box2";
        EXPECT_STREQ(Box(2)->enterScript.GetText(), reference);
        SJsonObj& document = shell->project.GetProjectDocument();
        EXPECT_EQ(std::string(document.GetObj("project")
                                  ->GetObj("game")
                                  ->GetObj("scripts")
                                  ->GetString("init")
                                  .GetText()),
                  std::string(reference) + "\r\n");
    }
    // Takes the view back from the local page, which is destroyed before TearDown runs.
    view->SetPage(&page);
}
