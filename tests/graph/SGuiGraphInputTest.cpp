/*
 * Drives a shown graph view with mouse and key events and checks what reaches the board: moves,
 * bands, links, resizes, menus and commands. A press alone starts no move; the pointer has to
 * travel first, so a drag is written as a press, one move that starts it, further moves that
 * count, and a release. Undo is checked through Ctrl+Z. The test view notes the contents of a menu
 * and keeps it closed, so commands are sent to the view as if chosen. Tests that loop over cases
 * destroy the window at the end of a row and build a new view in the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/formats/SJsonObj.h"
#include "graph/GraphViewFixture.h"
#include "graph/SGraphPlug.h"
#include "graph/diagram/SDiagramBoard.h"
#include "graph/diagram/SGuiDiagram.h"
#include "gui/core/SAPPSTATE.h"
#include "gui/core/SWndApp.h"
#include "platform/Window.h"

namespace {

// A control made from its layout text already has a board, and that board is empty unless a sample
// is asked for. The sample adds one box at 8, 8 and leaves it unselected.
TEST_F(GraphViewTest, LayoutsMakeBothViewsWithEmptyBoardsAndTheSampleShowsBox) {
    struct CASE {
        const char* ctrl;
        bool sample;
        int boxes;
    };
    const CASE cases[] = {
        {R"({"type":4674128})", false, 0},
        {R"({"type":4674128})", true, 1},
        {R"({"type":4475201})", false, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(c.ctrl) + (c.sample ? " sample" : ""));
        SJsonObj ctrl;
        ASSERT_TRUE(ctrl.Parse(c.ctrl, nullptr));
        std::unique_ptr<SGuiBase> made = CreateControlFromJson(&ctrl, nullptr, c.sample);
        ASSERT_NE(made, nullptr);
        // The rows do not say which view they expect; the cast finds out, and whatever is not a
        // graph must be a diagram.
        if (auto* graph = dynamic_cast<SGuiGraph*>(made.get())) {
            ASSERT_NE(graph->GetBoard(), nullptr);
            ASSERT_EQ(graph->GetBoard()->GetBoxCount(), c.boxes);
            if (c.boxes) {
                const SGraphBox* box = graph->GetBoard()->GetBox(0);
                EXPECT_STREQ(box->name.GetText(), "Box");
                EXPECT_EQ(box->x, 8);
                EXPECT_EQ(box->y, 8);
                EXPECT_EQ(graph->GetBoard()->selection.GetCount(), 0);
            }
        } else {
            auto* diagram = dynamic_cast<SGuiDiagram*>(made.get());
            ASSERT_NE(diagram, nullptr);
            ASSERT_NE(diagram->GetBoard(), nullptr);
            EXPECT_EQ(diagram->GetBoard()->GetBoxArray().GetCount(), 0);
        }
    }
}

// Four pixels of travel are still a click and the fifth starts the move. Distance is counted from
// the point where the drag began, not from the press, so the box does not jump by those first 5
// pixels.
TEST_F(GraphViewTest, AMoveStartsBeyondFourPixelsAndFollowsInGridSteps) {
    MakeView(SGuiGraph::kDefaultOptions);
    SGraphBox* box = AddBox("a", 80, 80);
    const VEC2 at = BodyOf(box);
    Press(at.x, at.y, true);
    Move(at.x + 4, at.y);
    EXPECT_EQ(view->dragMode, SGuiGraph::kDragNone);
    Move(at.x + 5, at.y);
    ASSERT_EQ(view->dragMode, SGuiGraph::kDragMove);
    EXPECT_EQ(box->x, 80);
    // 80 + 13 = 93, which rounds down to the grid line at 88. Counted from the press it would be
    // 98 and give 96.
    Move(at.x + 5 + 13, at.y);
    EXPECT_EQ(box->x, 88);
    Move(at.x + 5 + 16, at.y);
    EXPECT_EQ(box->x, 96);
    // Read before the release, because the move is recorded there: one step for the whole drag,
    // however many moves it took.
    const int top = view->GetUndoTop();
    Press(at.x + 5 + 16, at.y, false);
    EXPECT_EQ(view->dragMode, SGuiGraph::kDragNone);
    EXPECT_EQ(Board().dropped, 1);
    EXPECT_EQ(view->GetUndoTop(), top + 1);
    EXPECT_EQ(view->begun, (std::vector<int>{SGuiGraph::kDragMove}));
    EXPECT_EQ(view->ended, (std::vector<int>{SGuiGraph::kDragMove}));
    KeyWith(SDLK_z, {SDLK_LCTRL});
    EXPECT_EQ(box->x, 80);
}

// The board's move hook can add boxes to the drag that are not selected. They have to move, get
// the drop hook and return on undo just as the selected box does.
TEST_F(GraphViewTest, TheDropHookRunsForEveryBoxTheBoardDragged) {
    MakeView(SGuiGraph::kDefaultOptions);
    SGraphBox* selected = AddBox("a", 80, 80);
    SGraphBox* along = AddBox("b", 240, 80);
    Board().SelectBox(selected, false);
    Board().alsoDragged = along;
    const VEC2 at = BodyOf(selected);
    // The first move of 10 just starts the drag. The second is 16 further on, which takes the
    // boxes from 80 to 96 and from 240 to 256.
    DragThrough(at, {{at.x + 10, at.y}, {at.x + 26, at.y}});
    EXPECT_EQ(selected->x, 96);
    EXPECT_EQ(along->x, 256);
    EXPECT_EQ(Board().dropped, 2);
    KeyWith(SDLK_z, {SDLK_LCTRL});
    EXPECT_EQ(selected->x, 80);
    EXPECT_EQ(along->x, 240);
}

// A drag can end without its own button release, when the capture is taken away or another button
// comes up. The boxes have already moved by then, so the view must finish as for a drop: both
// boxes get the hook and one undo puts both back.
TEST_F(GraphViewTest, ALostDragStillRecordsItsMoveAndTellsTheDrops) {
    struct CASE {
        const char* what;
        bool middleRelease;
    };
    for (const CASE c : {CASE{"capture lost", false}, CASE{"middle release", true}}) {
        SCOPED_TRACE(c.what);
        MakeView(SGuiGraph::kDefaultOptions);
        SGraphBox* a = AddBox("a", 80, 80);
        SGraphBox* b = AddBox("b", 200, 80);
        SelectBoxes(a, b);
        const VEC2 at = BodyOf(a);
        Press(at.x, at.y, true);
        // Starts the drag; the next move goes 16 further in x alone, so a ends at 96.
        Move(at.x + 20, at.y + 20);
        Move(at.x + 36, at.y + 20);
        ASSERT_EQ(view->dragMode, SGuiGraph::kDragMove);
        if (c.middleRelease) {
            // The capture takes the display's buttons: the view hears of it directly.
            view->OnMouse(kCtrlMiddleUp, GUIMOUSE{at.x + 36, at.y + 20});
        } else {
            platform::ReleaseCapture();
            // The loss of capture reaches the view as a waiting event, so it has to be dispatched
            // before the checks.
            DispatchWaiting();
        }
        EXPECT_EQ(view->dragMode, SGuiGraph::kDragNone);
        EXPECT_EQ(Board().dropped, 2);
        EXPECT_EQ(a->x, 96);
        KeyWith(SDLK_z, {SDLK_LCTRL});
        EXPECT_EQ(a->x, 80);
        EXPECT_EQ(b->x, 200);
        // The left button has been down since the start of the row. Releasing it keeps the held
        // button out of the next row.
        Press(at.x, at.y, false);
        Destroy(m_window);
    }
}

// Unlike a lost move, a lost band is dropped: it spans the box at 80, 80, but the selection is
// made on release, which never came.
TEST_F(GraphViewTest, ALostBandSelectsNothing) {
    MakeView(SGuiGraph::kDefaultOptions);
    AddBox("a", 80, 80);
    Board().ClearSelection(false);
    Press(10, 10, true);
    Move(300, 250);
    ASSERT_EQ(view->dragMode, SGuiGraph::kDragBand);
    platform::ReleaseCapture();
    DispatchWaiting();
    EXPECT_EQ(view->dragMode, SGuiGraph::kDragNone);
    EXPECT_EQ(Board().selection.GetCount(), 0);
}

// The second row drags from bottom right to top left, so the band has to be put in order before it
// is compared with the boxes. The box at 100 is 50 wide and reaches 150, past the band's edge at
// 120, so touching the band is not enough.
TEST_F(GraphViewTest, ABandSelectsWhatLiesWhollyInsideEitherWayRound) {
    struct CASE {
        VEC2 from, to;
    };
    for (const CASE c : {CASE{{10, 10}, {120, 120}}, CASE{{120, 120}, {10, 10}}}) {
        SCOPED_TRACE(std::to_string(c.from.x));
        MakeView(SGuiGraph::kDefaultOptions);
        SGraphBox* inside = AddBox("in", 40, 40);
        SGraphBox* partly = AddBox("part", 100, 30);
        // Adding boxes selects them, so the selection is emptied first; this is also the state
        // that undo must return to.
        Board().ClearSelection(false);
        const int top = view->GetUndoTop();
        DragThrough(c.from, {c.to});
        EXPECT_EQ(Board().selection.GetCount(), 1);
        EXPECT_EQ(Board().currentBox, inside);
        EXPECT_LT(Board().selection.Find(partly), 0);
        // A band selection is one undo step of its own.
        EXPECT_EQ(view->GetUndoTop(), top + 1);
        KeyWith(SDLK_z, {SDLK_LCTRL});
        EXPECT_EQ(Board().selection.GetCount(), 0);
        Destroy(m_window);
    }
}

TEST_F(GraphViewTest, CtrlClickTogglesAndTheFirstRemainingBecomesCurrent) {
    MakeView(SGuiGraph::kDefaultOptions);
    SGraphBox* a = AddBox("a", 40, 40);
    SGraphBox* b = AddBox("b", 200, 40);
    SelectBoxes(a, b);
    // SelectBoxes makes its first box current. b is set by hand, so that the click below takes
    // away the current box and a new one has to be found.
    Board().currentBox = b;
    // Ctrl is held as a key event over both clicks and let go at the end, so that it does not stay
    // down for later tests.
    PushKey(SDLK_LCTRL, true);
    DispatchWaiting();
    Click(BodyOf(b).x, BodyOf(b).y);
    EXPECT_EQ(Board().selection.GetCount(), 1);
    EXPECT_EQ(Board().currentBox, a);
    // Clicking b again adds it back, and the box just added becomes current in place of a.
    Click(BodyOf(b).x, BodyOf(b).y);
    EXPECT_EQ(Board().selection.GetCount(), 2);
    EXPECT_EQ(Board().currentBox, b);
    PushKey(SDLK_LCTRL, false);
    DispatchWaiting();
}

// Drags from an output onto another plug. Whether a link results depends on the kinds and on the
// board's CanConnect, but the drag itself ends as a link drag in all three rows.
TEST_F(GraphViewTest, LinksFollowTheKindsAndTheBoardsRefusal) {
    struct CASE {
        const char* what;
        int targetKind;
        bool refused;
        bool linked;
    };
    const CASE cases[] = {
        {"output onto input", SGraphPlug::kKindInput, false, true},
        {"output onto output", SGraphPlug::kKindOutput, false, false},
        {"refused input", SGraphPlug::kKindInput, true, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        MakeView(SGuiGraph::kDefaultOptions);
        SGraphBox* from = AddBox("from", 40, 60);
        SGraphPlug* out = from->AddPlug(SGraphPlug::kKindOutput, "");
        SGraphBox* to = AddBox("to", 240, 60);
        SGraphPlug* target = to->AddPlug(c.targetKind, "");
        if (c.refused) Board().refusedPlug = target;
        // Plug rectangles are relative to the body, so the body's corner is added before
        // converting to view pixels. The 5 aims at the middle of a plug 10 wide.
        const VEC2 start = view->GetBoard()->BoardToScreen(from->bodyRect.x + out->rect.x + 5,
                                                          from->bodyRect.y + out->rect.y + 5);
        const VEC2 end = view->GetBoard()->BoardToScreen(to->bodyRect.x + target->rect.x + 5,
                                                        to->bodyRect.y + target->rect.y + 5);
        // The move of 20 starts the link drag while still near the source; the second move brings
        // it onto the target.
        DragThrough(start, {{start.x + 20, start.y}, end});
        EXPECT_EQ(out->IsLinkedTo(target), c.linked);
        EXPECT_EQ(view->ended, (std::vector<int>{SGuiGraph::kDragLink}));
        Destroy(m_window);
    }
}

TEST_F(GraphViewTest, ResizesAndSectionEdgesStopAtTheirLimits) {
    MakeView(SGuiGraph::kDefaultOptions | SGuiGraph::kOptionSections);
    SGraphSection* section = Board().AddSection(nullptr);
    SGraphBox* box = AddBox("r", 40, 80);
    box->resizable = true;
    box->width = 104;
    box->height = 64;
    box->UpdateLayout();
    // The grip is the box's bottom-right corner.
    const VEC2 grip = view->GetBoard()->BoardToScreen(box->nodeRect.x + box->nodeRect.w - 3,
                                                     box->nodeRect.y + box->nodeRect.h - 3);
    // The second move would take 200 off a box of 104 by 64, far below zero. The size has to stop
    // at a minimum of at least 50 by 25.
    DragThrough(grip, {{grip.x - 48, grip.y - 48}, {grip.x - 200, grip.y - 200}});
    EXPECT_GT(box->width, 49);
    EXPECT_GE(box->height, 25);
    // The resize hook runs once for the drag, not once per move.
    EXPECT_EQ(Board().resized, 1);
    // The section's edge gap lies right of its column in the header.
    const int edge = view->GetBoard()->scrollX + section->width + 3;
    // Adding the section may have counted already, so the count starts again for the edge drag
    // alone.
    Board().sectionsChanged = 0;
    // Three moves to the left, 192 pixels in all, to push the column against its minimum width.
    // The hook still counts one change.
    DragThrough({edge, 20}, {{edge - 64, 20}, {edge - 128, 20}, {edge - 192, 20}});
    EXPECT_EQ(section->width, SGraphSection::kMinWidth);
    EXPECT_EQ(Board().sectionsChanged, 1);
}

// Pins down which commands a right click offers for an option word and a place. Items are compared
// in menu order, each as its command number followed by its label, so a changed order fails as
// well as a missing item.
TEST_F(GraphViewTest, MenusHoldTheItemsOfTheOptionWord) {
    struct CASE {
        int options;
        const char* where;
        std::vector<std::string> items;
    };
    // The menu of the bare board, shared by the two option words that offer Paste there. The 0x18
    // rows have no Cut, Copy or Paste.
    const std::vector<std::string> spaceWithClipboard = {"10 Paste", "12 Select next boxes",
                                                         "11 Select prev boxes"};
    const CASE cases[] = {
        {0x03, "space", spaceWithClipboard},
        {0x03, "box",
         {"30 Break all links", "31 Cut", "32 Copy", "33 Paste", "34 Delete",
          "12 Select next boxes", "11 Select prev boxes"}},
        {0x03, "plug", {"40 Break all links"}},
        {0x61, "space", spaceWithClipboard},
        {0x18, "space", {"20 Add section", "12 Select next boxes", "11 Select prev boxes"}},
        {0x18, "box",
         {"30 Break all links", "34 Delete", "12 Select next boxes", "11 Select prev boxes"}},
        {0x18, "section",
         {"20 Add section", "23 Push section", "22 Pull section", "21 Delete section"}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.options) + " " + c.where);
        MakeView(c.options);
        // Without a section, a click in the header would have no column under it for the section
        // row.
        if (c.options & SGuiGraph::kOptionSections) Board().AddSection(nullptr);
        SGraphBox* box = AddBox("b", 80, 120);
        SGraphPlug* plug = box->AddPlug(SGraphPlug::kKindOutput, "");
        // A point on the bare board, clear of the box at 80, 120; the other places replace it
        // below.
        VEC2 at{300, 280};
        if (std::string(c.where) == "box") at = BodyOf(box);
        if (std::string(c.where) == "section") at = VEC2{view->GetBoard()->scrollX + 40, 20};
        if (std::string(c.where) == "plug")
            at = view->GetBoard()->BoardToScreen(box->bodyRect.x + plug->rect.x + 5,
                                                 box->bodyRect.y + plug->rect.y + 5);
        Press(at.x, at.y, true, SDL_BUTTON_RIGHT);
        Press(at.x, at.y, false, SDL_BUTTON_RIGHT);
        EXPECT_EQ(view->menusBuilt, 1);
        EXPECT_EQ(view->shownItems, c.items);
        Destroy(m_window);
    }
}

// With a box selected, cut would remove it and paste would add one, so the count and the same
// pointer after each key show that neither took place.
TEST_F(GraphViewTest, WithoutTheClipboardOptionTheKeysLeaveTheBoard) {
    MakeView(0x18);
    SGraphBox* box = AddBox("b", 80, 120);
    Board().SelectBox(box, false);
    for (SDL_Keycode key : {SDLK_x, SDLK_c, SDLK_v}) {
        SCOPED_TRACE(key);
        KeyWith(key, {SDLK_LCTRL});
        EXPECT_EQ(Board().GetBoxCount(), 1);
        EXPECT_EQ(Board().GetBox(0), box);
    }
}

// Commands carry no position of their own. They use the point of the right click that opened the
// menu, so each step clicks first and then sends a command.
TEST_F(GraphViewTest, CommandsActAtTheContextPoint) {
    MakeView(SGuiGraph::kDefaultOptions | SGuiGraph::kOptionSectionCommands |
             SGuiGraph::kOptionSections);
    SGraphSection* first = Board().AddSection(nullptr);
    SGraphSection* second = Board().AddSection(first);
    SGraphBox* left = AddBox("left", 40, 80);
    SGraphPlug* out = left->AddPlug(SGraphPlug::kKindOutput, "");
    SGraphBox* right = AddBox("right", 300, 80);
    SGraphPlug* in = right->AddPlug(SGraphPlug::kKindInput, "");
    ASSERT_TRUE(out->Link(in, false));
    // The view keeps its menu closed, so the choice is sent by hand, as the notification that a
    // menu gives.
    auto chooseOn = [&](VEC2 at, int command) {
        Press(at.x, at.y, true, SDL_BUTTON_RIGHT);
        Press(at.x, at.y, false, SDL_BUTTON_RIGHT);
        view->OnNotify(nullptr, SGuiMenu::kNotifyChosen, WPARAM(command), 0, nullptr);
    };
    // Selecting by side takes the boxes left or right of the click.
    Board().ClearSelection(false);
    // right, at 300, lies beyond the click at 250 and left, at 40, does not.
    chooseOn({250, 280}, SGuiGraph::kCommandSelectNext);
    EXPECT_EQ(Board().selection.GetCount(), 1);
    EXPECT_EQ(Board().currentBox, right);
    chooseOn({250, 280}, SGuiGraph::kCommandSelectPrevious);
    // left is added while right stays selected, so the two commands build on each other.
    EXPECT_EQ(Board().selection.GetCount(), 2);
    // A plug's menu breaks its links; the box menu breaks the selection's.
    chooseOn(view->GetBoard()->BoardToScreen(left->bodyRect.x + out->rect.x + 5,
                                              left->bodyRect.y + out->rect.y + 5),
             SGuiGraph::kCommandUnlinkPlug);
    EXPECT_FALSE(out->IsLinkedTo(in));
    // Links again, so that the box menu has something to break.
    ASSERT_TRUE(out->Link(in, false));
    chooseOn(BodyOf(left), SGuiGraph::kCommandBreakLinks);
    EXPECT_FALSE(out->IsLinkedTo(in));
    // Sections: push, pull, add after, and delete widening the next column.
    const VEC2 onFirst{view->GetBoard()->scrollX + 40, 20};
    chooseOn(onFirst, SGuiGraph::kCommandPushSection);
    EXPECT_EQ(Board().sections[1], first);
    // second is already leftmost, so pulling it changes nothing.
    chooseOn(onFirst, SGuiGraph::kCommandPullSection);
    EXPECT_EQ(Board().sections[0], second);
    chooseOn(onFirst, SGuiGraph::kCommandAddSection);
    ASSERT_EQ(Board().sections.GetCount(), 3);
    // The new section goes in behind the clicked one, so second keeps index 0.
    EXPECT_EQ(Board().sections[0], second);
    // Both widths are read beforehand, because after the deletion index 0 is the former neighbour.
    const int next = Board().sections[1]->width, deleted = Board().sections[0]->width;
    chooseOn(onFirst, SGuiGraph::kCommandDeleteSection);
    ASSERT_EQ(Board().sections.GetCount(), 2);
    // The neighbour takes over the deleted column's width and the gap between them, so columns
    // further right keep their place.
    EXPECT_EQ(Board().sections[0]->width, next + deleted + SGraphSection::kGap);
    // The last section goes without widening another.
    const int remaining = Board().sections[0]->width;
    // Scrolls the first column out to the left so that the last one can be clicked: -remaining +
    // remaining + 8 + 40 = 48 in the view.
    view->GetBoard()->scrollX = -remaining;
    const VEC2 onLast{view->GetBoard()->scrollX + remaining + 8 + 40, 20};
    chooseOn(onLast, SGuiGraph::kCommandDeleteSection);
    ASSERT_EQ(Board().sections.GetCount(), 1);
    EXPECT_EQ(Board().sections[0]->width, remaining);
}

} // namespace
