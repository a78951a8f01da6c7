/*
 * Drives the scenario view by key presses, mouse events and menu commands, then checks the boxes,
 * marks and selection that result. The fixture loads the same small graph before a test starts, so
 * box ids and names in the tables refer to that graph until a test renames something or loads a
 * board of its own. Questions to the author are scripted: a test fills view->answers beforehand
 * and afterwards reads what was asked from view->asked. Messages and requests that leave the view
 * are read back from the shell's log. Table tests run their cases on one board, so they reset the
 * state they compare before a case acts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editors/scenario/ScenarioViewTest.h"
#include "graph/SGraphPlug.h"
#include "gui/core/GUIWM.h"
#include "gui/list/SGuiMenu.h"
#include "roles/PScenarioCheckHost.h"
#include "roles/ScenarioTypes.h"

namespace {

// start 1 -> #a 10 -> OR 20 (input 0); #b 30 -> OR 20 (input 1); OR output 2 -> #c 40
// -> end 50; sequence #seq: start 60 -> #mid 70 -> end 80; an unpaired end box #lone 90.
constexpr const char* kChain =
    R"({"nextid":100,"boxes":[)"
    R"({"type":257,"id":1,"name":"start","plugs":[{"id":2,"type":3,"trgs":[11]}]},)"
    R"({"type":256,"id":10,"name":"#a","x":100,"plugs":[{"id":11,"type":2},{"id":12,"type":3,"trgs":[21]}]},)"
    R"({"type":256,"id":30,"name":"#b","x":100,"y":100,"plugs":[{"id":31,"type":2},{"id":32,"type":3,"trgs":[22]}]},)"
    R"({"type":261,"id":20,"name":"or","x":200,"plugs":[{"id":21,"type":2},{"id":22,"type":2},)"
    R"({"id":23,"type":3,"trgs":[41]},{"id":24,"type":3},{"id":25,"type":3}]},)"
    R"({"type":256,"id":40,"name":"#c","x":300,"plugs":[{"id":41,"type":2},{"id":42,"type":3,"trgs":[51]}]},)"
    R"({"type":260,"id":50,"name":"end","x":400,"plugs":[{"id":51,"type":2}]},)"
    R"({"type":258,"id":60,"name":"#seq","y":200,"plugs":[{"id":61,"type":2},{"id":62,"type":3,"trgs":[71]}]},)"
    R"({"type":256,"id":70,"name":"#mid","x":100,"y":200,"plugs":[{"id":71,"type":2},{"id":72,"type":3,"trgs":[81]}]},)"
    R"({"type":262,"id":80,"name":"#seq","x":200,"y":200,"plugs":[{"id":81,"type":2},{"id":82,"type":3}]},)"
    R"({"type":262,"id":90,"name":"#lone","x":300,"y":200,"plugs":[{"id":91,"type":2},{"id":92,"type":3}]}]})";

// The check's host: its log lines and the boxes it was asked to bring up.
class CheckHost : public PScenarioCheckHost {
public:
    // The text is copied into a std::string, so the list can be compared after CheckScripts has
    // returned, whatever became of the buffer behind line.
    void Log(const char* line) override { lines.push_back(line); }
    // Records the id and nothing else, which lets a test tell a box brought up during the check
    // from one merely reported through failedId.
    void ShowFailedBox(int boxId) override { shown.push_back(boxId); }
    std::vector<std::string> lines;
    std::vector<int> shown;
};

class PGuiScenarioTest : public ScenarioViewTest {
protected:
    // The key with the modifier (0 none) held around it.
    static void Press(SDL_Keycode key, SDL_Keycode held) {
        // Zero stands for no modifier, so it must not reach the list of held keys; the plain call
        // is used then.
        if (held)
            PressKey(key, {held});
        else
            PressKey(key);
    }
    // The base class has to set up the view and shell first, since Load fills the board they work
    // on. A failed load ends the setup with a fatal failure.
    void SetUp() override {
        ScenarioViewTest::SetUp();
        ASSERT_TRUE(Load(kChain));
    }
    // The mouse far outside the view, so that new boxes go to the middle.
    void MouseAway() {
        // Four times the window's width and height is outside in both directions. The motion is
        // only queued here, so it has to be dispatched before the next key is pressed, or the view
        // would still hold the earlier position.
        PushMotion(window.handle, kWidth * 4, kHeight * 4);
        DispatchWaiting();
    }
    // The menu of the box, as the framework opens it on a right click over its body.
    SGuiMenu* OpenBoxMenu(int id) {
        // The point is half way across the box and 2 board units above its bottom edge, which puts
        // it on the body and not on the header. Box(id) is used unchecked, so the id must exist on
        // the loaded board.
        const PBox* box = Box(id);
        const VEC2 at = Board().BoardToScreen(box->nodeRect.x + box->nodeRect.w / 2,
                                              box->nodeRect.y + box->nodeRect.h - 2);
        // The view takes screen coordinates, hence the conversion above. The same point serves for
        // press and release, so the pair counts as a click and not as a drag.
        GUIMOUSE mouse{at.x, at.y, nullptr, at.x, at.y};
        view->OnMouse(kCtrlRightDown, mouse);
        view->OnMouse(kCtrlRightUp, mouse);
        SGuiMenu* menu = view->GetContextMenu(SGuiGraph::kMenuBox);
        // The menu is closed before it is returned, so a loop can open the next one at once;
        // callers just read its items. The result may be null, which callers have to check.
        if (menu) menu->Close(/*alsoUpward=*/true, /*closeSelf=*/true);
        return menu;
    }
};

} // namespace

// Marks are written as one character per box, in the order of ids: "-" unresolved, "R" resolved,
// "L" lost. With box 40 current, "RRRRLR" becomes "RRRR--": 40 and the end box 50 behind it are
// cleared, while the four boxes before it keep their marks.
TEST_F(PGuiScenarioTest, SpaceAndShiftSpaceMarkAsTheKindAllows) {
    struct CASE {
        const char* trace;
        int current;        // 0: none
        SDL_Keycode held;   // 0 none
        const char* before; // marks of 1, 10, 30, 20, 40, 50 set first, "R" or "L"
        const char* after;
    };
    // In the first case 50 stays "-" because it lies downstream of 40. In the third, losing #a
    // gives "RL----": the start box before it becomes resolved, but #b, on the other branch into
    // the OR box, does not.
    const CASE cases[] = {
        {"space marks the puzzle and every box upstream", 40, {}, "------", "RRRRR-"},
        {"space again clears it and downstream, lost too", 40, {}, "RRRRLR", "RRRR--"},
        {"shift+space on an unresolved puzzle: lost and resolved", 10, SDLK_LSHIFT, "------",
         "RL----"},
        {"shift+space on an OR box does nothing", 20, SDLK_LSHIFT, "------", "------"},
        {"shift+space on the start box does nothing", 1, SDLK_LSHIFT, "------", "------"},
        {"space without a current box clears every mark", 0, {}, "RRLRLR", "------"},
        {"ctrl+space does nothing", 40, SDLK_LCTRL, "------", "------"},
    };
    // The order follows the flow of the graph and not the ids: both puzzles 10 and 30 come before
    // the OR box 20 they feed. The before and after strings depend on this order.
    const std::initializer_list<int> ids = {1, 10, 30, 20, 40, 50};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.trace);
        int i = 0;
        for (int id : ids) {
            // A lost box is also a resolved one, so "L" sets both flags and "R" sets resolved
            // alone. Both are assigned for all six boxes, which wipes the marks left by the
            // previous case.
            Box(id)->resolved = c.before[i] != '-';
            Box(id)->lost = c.before[i] == 'L';
            i++;
        }
        // The selection outlives a case, so a case without a current box has to clear it
        // explicitly.
        if (c.current)
            Select(c.current);
        else
            Board().ClearSelection(/*record=*/false);
        Press(SDLK_SPACE, c.held);
        EXPECT_EQ(Marks(ids), c.after);
    }
}

TEST_F(PGuiScenarioTest, PMakesANamedPuzzleInTheMiddleOnTheGrid) {
    MouseAway();
    view->answers = {std::string("door")};
    // Cleared just before the key, so that the check at the end proves that making the box set it.
    shell->modified = false;
    PressKey(SDLK_p);
    const PBox* made = Current();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), kBoxPuzzle);
    EXPECT_STREQ(made->name.GetText(), "#door");
    // The board's nextid is 100: the box takes 100, its input and output plugs take 101 and 102,
    // and 103 is left as the next free id.
    EXPECT_EQ(made->id, 100);
    // The box and its two plugs took three ids.
    EXPECT_EQ(Board().nextId, 103);
    // The name's question selects the author's part, after the "#".
    EXPECT_EQ(view->asked, (std::vector<std::string>{"Name|#box|1"}));
    const int grid = Board().grid;
    // With a grid of 1 the remainders below would be zero for any position, and with 0 the
    // division itself would be invalid.
    ASSERT_GT(grid, 1);
    EXPECT_EQ(made->x % grid, 0);
    EXPECT_EQ(made->y % grid, 0);
    // Half the view's size is its middle in screen units; the box position is in board units, so
    // the point is converted before comparing.
    const VEC2 middle = Board().ScreenToBoard(view->GetViewRect().w / 2, view->GetViewRect().h / 2);
    // Together with the grid check these bounds allow one value of x: the middle rounded down to
    // the grid. With a grid of 10 and a middle of 403, 400 passes while 390 and 410 fail.
    EXPECT_LE(made->x, middle.x);
    EXPECT_GT(made->x, middle.x - grid);
    EXPECT_TRUE(shell->modified);
}

TEST_F(PGuiScenarioTest, SMakesAPairUnderOneNameThatACancelKeeps) {
    MouseAway();
    // An empty optional stands for a cancelled question. The boxes are made before the name is
    // asked for, so cancelling leaves both with the default "#box" instead of removing them.
    view->answers = {std::nullopt};
    PressKey(SDLK_s);
    ASSERT_EQ(Board().selection.GetCount(), 2);
    const PBox* start = Current();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetType(), kBoxSequenceStart);
    // The end box is looked up by type and name, because its start box carries the same name.
    const auto* end =
        dynamic_cast<const PBox*>(Board().FindBox(kBoxSequenceEnd, "#box", nullptr, nullptr));
    ASSERT_NE(end, nullptr);
    EXPECT_STREQ(start->name.GetText(), "#box");
    EXPECT_STREQ(end->name.GetText(), "#box");
    EXPECT_EQ(end->y, start->y);
    // The end lies two box widths to the right of the start, give or take one grid step for the
    // snapping. With a width of 100 and a grid of 10, distances from 190 to 210 pass.
    EXPECT_GE(end->x - start->x, 2 * start->nodeRect.w - Board().grid);
    EXPECT_LE(end->x - start->x, 2 * start->nodeRect.w + Board().grid);

    // Naming the start box names its end box too.
    Select(start->id);
    view->answers = {std::string("#gate")};
    PressKey(SDLK_F2);
    EXPECT_STREQ(start->name.GetText(), "#gate");
    EXPECT_STREQ(end->name.GetText(), "#gate");
}

TEST_F(PGuiScenarioTest, LettersMakeTheirKindsAndOtherModifiersNothing) {
    struct CASE {
        SDL_Keycode key;
        SDL_Keycode held; // 0 none
        int type;         // of the new box; 0 none
    };
    // Plain O and E add a box; Shift+O and Ctrl+P must leave the board alone, although the same
    // letters without a modifier make a box.
    const CASE cases[] = {{SDLK_o, {}, kBoxOr},
                          {SDLK_e, {}, kBoxEnd},
                          {SDLK_o, SDLK_LSHIFT, 0},
                          {SDLK_p, SDLK_LCTRL, 0}};
    MouseAway();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.key);
        const int count = Board().GetBoxCount();
        Press(c.key, c.held);
        if (c.type == 0) {
            EXPECT_EQ(Board().GetBoxCount(), count);
            continue;
        }
        ASSERT_EQ(Board().GetBoxCount(), count + 1);
        // A new box is appended, so the old count is its index.
        EXPECT_EQ(Board().GetBox(count)->GetType(), c.type);
        EXPECT_EQ(Board().GetBox(count)->plugs.GetCount(), int(PBox::GetPlugKinds(c.type).size()));
    }
    // OR and end boxes have fixed names, so making them asks nothing; the cases with a modifier
    // must not ask either.
    EXPECT_TRUE(view->asked.empty());
}

TEST_F(PGuiScenarioTest, RenamingAsksAgainUntilANameIsTaken) {
    struct CASE {
        const char* trace;
        int box;
        std::vector<std::optional<std::string>> answers;
        std::vector<std::string> asked;
        const char* name;
        std::vector<std::string> messages;
    };
    // "#C" is refused because box 40 is "#c": names are compared without regard to case. "my_door"
    // gains its "#" on acceptance. The number ending a question is where the selection starts, 1
    // after a "#" and 0 for "bad name", which has none.
    const CASE cases[] = {
        {"a fixed name is never asked for", 1, {std::string("#x")}, {}, "start", {}},
        {"the same name changes nothing", 10, {std::string("#a")}, {"Name|#a|1"}, "#a", {}},
        {"a taken name is refused and asked again with the text entered",
         10,
         {std::string("#C"), std::string("my_door")},
         {"Name|#a|1", "Name|#C|1"},
         "#my_door",
         {"message The name already exists"}},
        {"a cancel after a refusal keeps the name",
         30,
         {std::string("bad name"), std::nullopt},
         {"Name|#b|1", "Name|bad name|0"},
         "#b",
         {"message The name is not valid"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.trace);
        shell->log.clear();
        view->asked.clear();
        // Assigning replaces the whole list, which also drops the answer the start box never used.
        // Names are not reset between cases, so box 10 remains "#my_door" while the last case
        // works on box 30.
        view->answers = c.answers;
        Select(c.box);
        PressKey(SDLK_F2);
        EXPECT_EQ(view->asked, c.asked);
        EXPECT_STREQ(Box(c.box)->name.GetText(), c.name);
        EXPECT_EQ(shell->Logged("message"), c.messages);
    }
}

TEST_F(PGuiScenarioTest, DoubleClickRenamesOnTheHeaderAndDescribesOnTheBody) {
    PBox* puzzle = Box(10);
    // The spaces around the text are there on purpose: the question further down is expected to
    // show "old text" without them.
    puzzle->value = "  old text ";
    Select(10);
    // The x position is always the middle of the box; the height alone decides whether the click
    // meets the header or the body.
    auto clickAt = [&](int boardY) {
        const VEC2 at = Board().BoardToScreen(puzzle->nodeRect.x + puzzle->nodeRect.w / 2, boardY);
        view->OnMouse(kCtrlLeftDoubleClick, GUIMOUSE{at.x, at.y, nullptr, at.x, at.y});
    };
    view->answers = {std::string("#head")};
    clickAt(puzzle->nodeRect.y + 2);
    EXPECT_STREQ(puzzle->name.GetText(), "#head");
    view->answers = {std::string("new text")};
    clickAt(puzzle->bodyRect.y + puzzle->bodyRect.h / 2);
    EXPECT_STREQ(puzzle->value.GetText(), "new text");
    // The list covers both clicks in order. The name question selects from 1, past the "#", and
    // the description from 0, the whole text.
    EXPECT_EQ(view->asked, (std::vector<std::string>{"Name|#a|1", "Information|old text|0"}));

    // A box that is not the current one takes no double click.
    view->asked.clear();
    const PBox* other = Box(40);
    const VEC2 at = Board().BoardToScreen(other->nodeRect.x + 4, other->nodeRect.y + 2);
    view->OnMouse(kCtrlLeftDoubleClick, GUIMOUSE{at.x, at.y, nullptr, at.x, at.y});
    EXPECT_TRUE(view->asked.empty());
}

TEST_F(PGuiScenarioTest, BoxMenusHoldTheItemsOfTheKind) {
    struct CASE {
        int box;
        bool findSuccess;
        bool selectSequence;
    };
    // Finding successes belongs to the puzzle, and selecting a sequence to both its start and end
    // box. The OR box and the start box get neither item but still have the marking items.
    const CASE cases[] = {{10, true, false},
                          {60, false, true},
                          {80, false, true},
                          {20, false, false},
                          {1, false, false}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box);
        SGuiMenu* menu = OpenBoxMenu(c.box);
        ASSERT_NE(menu, nullptr);
        // The right click also makes the box the current one, which the items then act on.
        ASSERT_EQ(Current(), Box(c.box));
        // Index 0 means that the item comes first in the menu; a negative index means that it is
        // absent.
        EXPECT_EQ(menu->GetItemIndex(PGuiScenario::kCommandFindSuccess) == 0, c.findSuccess);
        EXPECT_EQ(menu->GetItemIndex(PGuiScenario::kCommandSelectSequence) >= 0, c.selectSequence);
        const int resolved = menu->GetItemIndex(PGuiScenario::kCommandResolved);
        const int next = menu->GetItemIndex(SGuiGraph::kCommandSelectNext);
        ASSERT_GE(resolved, 0);
        EXPECT_EQ(menu->GetItemIndex(PGuiScenario::kCommandLost), resolved + 1);
        EXPECT_GT(next, resolved + 1);
        EXPECT_GT(menu->GetItemIndex(PGuiScenario::kCommandRenameBoxes),
                  menu->GetItemIndex(SGuiGraph::kCommandSelectPrevious));
        EXPECT_LT(menu->GetItemIndex(SGuiGraph::kCommandCopy), 0);
        EXPECT_STREQ(menu->GetItemText(PGuiScenario::kCommandResolved).GetText(),
                     "Mark as resolved");
        if (c.selectSequence) {
            // For sequence boxes the three items follow one another directly: resolved, lost,
            // select sequence.
            EXPECT_EQ(menu->GetItemIndex(PGuiScenario::kCommandSelectSequence), resolved + 2);
        }
    }
}

TEST_F(PGuiScenarioTest, SelectSequenceBoxesStartsFromTheStartOfTheName) {
    struct CASE {
        int box;
        std::vector<int> selected; // empty: the selection stays
        int current;
    };
    // The end box 80 gives the same result as its start 60, with 60 as the current box. Box 90 has
    // no start of its name, so the selection of box 10 made before the command stays.
    const CASE cases[] = {{60, {60, 70, 80}, 60}, {80, {60, 70, 80}, 60}, {90, {10}, 10}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.box);
        Select(10);
        // Sets the box the command applies to directly, as opening its menu would, so no mouse
        // events are needed here.
        view->contextBox = Box(c.box);
        view->OnMenuCommand(PGuiScenario::kCommandSelectSequence);
        std::vector<int> selected;
        for (int i = 0; i < Board().selection.GetCount(); i++)
            selected.push_back(Board().selection[i]->id);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(Current(), Box(c.current));
    }
}

TEST_F(PGuiScenarioTest, TheBuildCheckWorksOnACopyAndNamesTheFailingBox) {
    struct CASE {
        const char* trace;
        const char* board;
        bool passed;
        int failedId;
        std::vector<std::string> lines;
        size_t shown; // boxes brought up by the check itself
    };
    // The unlinked puzzle is reported through failedId and one line, without being brought up. A
    // script that does not compile goes further: the host is asked to show the box, and an
    // "Aborted" line follows the error.
    const CASE cases[] = {
        {"clean",
         R"({"boxes":[{"type":257,"id":1,"name":"start","exit":"switch P_HERO","plugs":[{"id":2,"type":3,"trgs":[4]}]},)"
         R"({"type":260,"id":3,"name":"end","plugs":[{"id":4,"type":2}]}]})",
         true,
         0,
         {},
         0},
        {"an unlinked puzzle",
         R"({"boxes":[{"type":256,"id":7,"name":"#p","plugs":[{"id":8,"type":2},{"id":9,"type":3}]}]})",
         false,
         7,
         {"ERROR: box #p is not linked"},
         0},
        {"a script that does not compile",
         R"({"boxes":[{"type":257,"id":1,"name":"start","exit":"if (","plugs":[{"id":2,"type":3,"trgs":[4]}]},)"
         R"({"type":260,"id":3,"name":"end","plugs":[{"id":4,"type":2}]}]})",
         false,
         1,
         {"ERROR: box start: exit script does not compile at line 1", "Aborted"},
         1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.trace);
        ASSERT_TRUE(Load(c.board));
        PScenarioView copy;
        CheckHost host;
        // Starts at -1, so that the 0 expected after a passed check must have been written by the
        // check itself.
        int failedId = -1;
        EXPECT_EQ(view->CheckScripts(copy, failedId, host), c.passed);
        EXPECT_EQ(failedId, c.failedId);
        EXPECT_EQ(host.lines, c.lines);
        EXPECT_EQ(host.shown.size(), c.shown);
        // The page's view keeps its board.
        EXPECT_NE(view->board, nullptr);
        // Errors of the check go to the host that was passed in, and none may appear as a message
        // of the editor.
        EXPECT_TRUE(shell->Logged("message").empty());
    }
}

TEST_F(PGuiScenarioTest, F3SearchesTheCurrentBoxsName) {
    Board().ClearSelection(/*record=*/false);
    PressKey(SDLK_F3);
    // Without a current box there is no name to search for, so the key must not reach the shell at
    // all.
    EXPECT_TRUE(shell->Logged("find").empty());
    Select(40);
    PressKey(SDLK_F3);
    EXPECT_EQ(shell->Logged("find"), (std::vector<std::string>{"find #c"}));
}
