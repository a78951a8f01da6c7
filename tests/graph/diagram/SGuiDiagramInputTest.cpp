/*
 * Works a diagram view through the window's events and checks what presses, drags, keys, menus and
 * timer ticks do to the board. Tests place boxes, send input at points taken from BodyOf and
 * CornerOf, then compare positions, selection, hook counts and the undo top. Some steps call
 * OnMessage or OnNotify directly, to get one exact tick or to stand for a menu choice, as menus
 * stay closed here. The last test instead runs the section box and edits the diagram inside it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DiagramViewFixture.h"
#include "graph/diagram/SDiagramUndo.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/text/SGuiText.h"
#include "platform/Window.h"

namespace {

// Colours hold red in the lowest byte: yellow is red FF with green FF, and orange has green 80.
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kOrange = 0x0080FF;

TEST_F(DiagramViewTest, ASmallMoveOnlySelectsAndALargeOneMovesWithOneRecord) {
    SDiagramBox* a = AddBox("a", 40, 40);
    SDiagramBox* b = AddBox("b", 200, 40);
    // Another box is selected first, so the small press on a changes the selection and leaves its
    // one record.
    Board().SelectOnly(b, false);
    const int top = view->GetUndoTop();
    DragThrough(BodyOf(a), {{BodyOf(a).x + 4, BodyOf(a).y + 4}});
    EXPECT_EQ(a->x, 40);
    EXPECT_EQ(Board().currentBox, a);
    EXPECT_EQ(view->GetUndoTop(), top + 1);
    // Four pixels do not start a drag, five do. The box then follows the whole way from the press,
    // 40 + 30 = 70, so the distance spent on starting is not lost. As a is already selected, the
    // move is the one new record.
    DragThrough(BodyOf(a), {{BodyOf(a).x + 5, BodyOf(a).y}, {BodyOf(a).x + 30, BodyOf(a).y}});
    EXPECT_EQ(a->x, 70);
    EXPECT_EQ(view->GetUndoTop(), top + 2);
    EXPECT_EQ(Board().dropped, 1);
    PressKey(SDLK_z, {SDLK_LCTRL});
    EXPECT_EQ(a->x, 40);
}

TEST_F(DiagramViewTest, ALostMoveStillRecordsItAndTellsTheDrops) {
    SDiagramBox* a = AddBox("a", 40, 40);
    SDiagramBox* b = AddBox("b", 200, 40);
    SArray<SDiagramBox*> both;
    both.Add(a);
    both.Add(b);
    Board().SetSelection(both, a, false);
    const VEC2 at = BodyOf(a);
    Press(at.x, at.y, true);
    Move(at.x + 10, at.y);
    Move(at.x + 30, at.y);
    ASSERT_EQ(view->mouseState, SGuiDiagram::MouseState::Move);
    // Capture is lost while the button is still down. The view must close the drag as a release
    // would: go idle, report both boxes as dropped and leave a record that undo can use.
    platform::ReleaseCapture();
    DispatchWaiting();
    EXPECT_EQ(view->mouseState, SGuiDiagram::MouseState::Idle);
    EXPECT_EQ(Board().dropped, 2);
    EXPECT_NE(a->x, 40);
    PressKey(SDLK_z, {SDLK_LCTRL});
    EXPECT_EQ(a->x, 40);
    EXPECT_EQ(b->x, 200);
    // The button is still held as far as the input goes, so it is let go before the test ends.
    Press(at.x, at.y, false);
}

TEST_F(DiagramViewTest, HoveringOnlyMarksTheLinkCorner) {
    SDiagramBox* a = AddBox("a", 40, 40);
    Board().ClearSelection(false);
    const int top = view->GetUndoTop();
    Move(BodyOf(a).x, BodyOf(a).y);
    EXPECT_EQ(view->hoverBox, a);
    EXPECT_FALSE(view->hoverCorner);
    // The corner is a zone inside the box: the same box stays hovered while the corner flag turns
    // on, and nothing is selected, moved or recorded.
    Move(CornerOf(a).x, CornerOf(a).y);
    EXPECT_TRUE(view->hoverCorner);
    EXPECT_EQ(a->x, 40);
    EXPECT_EQ(Board().selection.GetCount(), 0);
    EXPECT_EQ(view->GetUndoTop(), top);
}

TEST_F(DiagramViewTest, ALinkIsMadeOnceFromACornerOntoAnotherBody) {
    SDiagramBox* a = AddBox("a", 40, 40);
    SDiagramBox* b = AddBox("b", 200, 40);
    struct CASE {
        const char* what;
        VEC2 to;
        int links;
    };
    // The cases share one board, so the count carries on: three failed drops leave 0, the fourth
    // makes the link, and the repeat must leave it at 1.
    const CASE cases[] = {
        {"own body", BodyOf(a), 0},
        {"empty space", {300, 250}, 0},
        {"other corner", CornerOf(b), 0},
        {"other body", BodyOf(b), 1},
        {"again", BodyOf(b), 1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const VEC2 from = CornerOf(a);
        // The first move goes 10 each way from a point 5 inside the box, so the drag leaves a
        // before it heads for the target.
        DragThrough(from, {{from.x + 10, from.y + 10}, c.to});
        EXPECT_EQ(Board().GetLinkCount(), c.links);
    }
    // The repeated drag must not call the hook a second time either.
    EXPECT_EQ(Board().linked, 1);
}

TEST_F(DiagramViewTest, BandsSelectWhatTheyHoldAndUndoInOneStep) {
    SDiagramBox* inside = AddBox("in", 40, 40);
    SDiagramBox* partly = AddBox("part", 140, 40);
    SDiagramBox* other = AddBox("other", 40, 200);
    Board().SelectOnly(other, false);
    // The band ends at x 160. A box starting at 140 is at least 50 wide and sticks out, so
    // touching is not enough: a box has to lie inside as a whole.
    DragThrough({10, 10}, {{160, 120}});
    EXPECT_EQ(Board().selection.GetCount(), 1);
    EXPECT_EQ(Board().currentBox, inside);
    EXPECT_LT(Board().selection.Find(partly), 0);
    // With Ctrl the band adds to the selection.
    Board().SelectOnly(other, false);
    // The key must be handled before the drag begins, since Ctrl decides whether the band adds or
    // replaces.
    PushKey(SDLK_LCTRL, true);
    DispatchWaiting();
    DragThrough({10, 10}, {{160, 120}});
    PushKey(SDLK_LCTRL, false);
    DispatchWaiting();
    EXPECT_EQ(Board().selection.GetCount(), 2);
    PressKey(SDLK_z, {SDLK_LCTRL});
    // One undo takes back the whole band and leaves the earlier selection with its current box.
    EXPECT_EQ(Board().selection.GetCount(), 1);
    EXPECT_EQ(Board().currentBox, other);
}

TEST_F(DiagramViewTest, DoubleClicksAndRightPressesSelectByTheirRules) {
    SDiagramBox* a = AddBox("a", 40, 40);
    SDiagramBox* b = AddBox("b", 200, 40);
    Board().ClearSelection(false);
    // On empty space with nothing selected, a double click picks b, the last box; with Shift held
    // it picks a, the first.
    DoubleClick(150, 250);
    EXPECT_EQ(Board().selection.GetCount(), 1);
    EXPECT_EQ(Board().currentBox, b);
    // The double click's first press empties the selection, as any press there does.
    PushKey(SDLK_LSHIFT, true);
    DispatchWaiting();
    DoubleClick(150, 250);
    PushKey(SDLK_LSHIFT, false);
    DispatchWaiting();
    EXPECT_EQ(Board().selection.GetCount(), 1);
    EXPECT_EQ(Board().currentBox, a);
    // A right press keeps a selection it lands in, else selects the box alone.
    SArray<SDiagramBox*> both;
    both.Add(a);
    both.Add(b);
    // Box b is current and the right press lands on a, so keeping two selected shows that the
    // press tests for any selected box and not just the current one.
    Board().SetSelection(both, b, false);
    RightClick(BodyOf(a));
    EXPECT_EQ(Board().selection.GetCount(), 2);
    Board().SelectOnly(b, false);
    RightClick(BodyOf(a));
    EXPECT_EQ(Board().selection.GetCount(), 1);
    EXPECT_EQ(Board().currentBox, a);
}

TEST_F(DiagramViewTest, TheWheelAndTheTimerScrollByTheirSteps) {
    view->OnMessage(kCtrlWheel, 1, 0, nullptr);
    EXPECT_EQ(view->GetBoard()->scrollX, -128);
    view->OnMessage(kCtrlWheel, 0, 0, nullptr);
    EXPECT_EQ(view->GetBoard()->scrollX, 0);
    SDiagramBox* a = AddBox("a", 300, 40);
    const VEC2 at = BodyOf(a);
    Press(at.x, at.y, true);
    Move(at.x + 10, at.y);
    Move(kWidth + 20, at.y);
    ASSERT_EQ(view->mouseState, SGuiDiagram::MouseState::Move);
    // The view's own timer may already have ticked on a slow machine: each tick
    // scrolls one step and carries the dragged box with it.
    constexpr int kTimerStep = 8;
    // Taken after the moves, so ticks that have already run do not upset the comparison with one
    // more.
    const int x = a->x;
    const int scroll = view->GetBoard()->scrollX;
    EXPECT_LE(scroll, 0);
    EXPECT_EQ(scroll % kTimerStep, 0);
    view->OnMessage(kCtrlTimer, 0, 0, nullptr);
    EXPECT_EQ(view->GetBoard()->scrollX, scroll - kTimerStep);
    // Scroll goes down by 8 and the box goes up by 8, so it stays in place on the screen beside
    // the resting pointer.
    EXPECT_EQ(a->x, x + kTimerStep);
    Press(kWidth + 20, at.y, false);
}

TEST_F(DiagramViewTest, MenusAndKeysFollowTheEditingOption) {
    SDiagramBox* a = AddBox("a", 40, 40);
    SDiagramBox* b = AddBox("b", 200, 40);
    Board().Link(a, b);
    RightClick(BodyOf(a));
    // Items are noted as command number and label, so the numbers that OnNotify is given are
    // checked as well.
    EXPECT_EQ(view->shownItems,
              (std::vector<std::string>{"100 Break all links", "101 Cut", "102 Copy", "103 Paste",
                                        "104 Delete"}));
    RightClick({300, 250});
    EXPECT_EQ(view->shownItems, (std::vector<std::string>{"10 Paste", "11 New box"}));
    view->OnNotify(nullptr, SGuiMenu::kNotifyChosen, SGuiDiagram::kCommandNewBox, 0, nullptr);
    ASSERT_EQ(Board().GetBoxArray().GetCount(), 3);
    EXPECT_STREQ(Board().currentBox->value.GetText(), "New Box");
    // The new box appears where the menu was asked for: x 300 at a scroll of zero.
    EXPECT_EQ(Board().currentBox->x, 300);

    // Without the editing option the empty space offers nothing and a box keeps just two commands.
    // Cut and paste must also be dead by key, or the shortcuts would get round the menu.
    view->options = SGuiDiagram::kOptionUndo;
    RightClick({100, 250});
    EXPECT_TRUE(view->shownItems.empty());
    RightClick(BodyOf(a));
    EXPECT_EQ(view->shownItems,
              (std::vector<std::string>{"100 Break all links", "104 Delete"}));
    for (SDL_Keycode key : {SDLK_x, SDLK_v}) {
        PressKey(key, {SDLK_LCTRL});
        EXPECT_EQ(Board().GetBoxArray().GetCount(), 3);
    }
    view->OnNotify(nullptr, SGuiMenu::kNotifyChosen, SGuiDiagram::kCommandBreakLinks, 0, nullptr);
    EXPECT_EQ(Board().GetLinkCount(), 0);
    // The right press above selected a, so Delete takes that box and leaves two.
    PressKey(SDLK_DELETE, {});
    EXPECT_EQ(Board().GetBoxArray().GetCount(), 2);
    EXPECT_EQ(Board().selection.GetCount(), 0);
}

TEST_F(DiagramViewTest, DeletingTheSelectionTellsOnSelectOfNone) {
    struct CASE {
        const char* trace;
        bool byMenu; // the box menu's Delete, else the Delete key
    };
    const CASE cases[] = {{"the Delete key", false}, {"the menu", true}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.trace);
        SDiagramBox* a = AddBox("a", 40, 40);
        SDiagramBox* b = AddBox("b", 200, 40);
        SArray<SDiagramBox*> both;
        both.Add(a);
        both.Add(b);
        Board().SetSelection(both, b, /*record=*/false);
        // Taken after SetSelection, so a call made by that does not count towards the delete.
        const int calls = Board().selectCalls;
        if (c.byMenu)
            view->OnNotify(nullptr, SGuiMenu::kNotifyChosen, SGuiDiagram::kCommandDelete, 0,
                           nullptr);
        else
            PressKey(SDLK_DELETE, {});
        // Each round ends with an empty board, which lets the next one start without a reset.
        EXPECT_EQ(Board().GetBoxArray().GetCount(), 0);
        EXPECT_EQ(Board().currentBox, nullptr);
        // Two boxes go, yet the hook is told once, with null for the empty selection.
        EXPECT_EQ(Board().selectCalls, calls + 1);
        EXPECT_EQ(Board().lastSelected, nullptr);
    }
}

TEST_F(DiagramViewTest, ArrowsScrollByTheirSteps) {
    struct CASE {
        SDL_Keycode key;
        int x, y;
    };
    const CASE cases[] = {
        {SDLK_LEFT, 64, 0}, {SDLK_RIGHT, -64, 0}, {SDLK_UP, 0, 32}, {SDLK_DOWN, 0, -32}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Reset in each round, as the view is shared and the scroll would otherwise add up.
        // Sideways steps are 64, upright ones 32.
        view->GetBoard()->scrollX = view->GetBoard()->scrollY = 0;
        PressKey(c.key, {});
        EXPECT_EQ(view->GetBoard()->scrollX, c.x);
        EXPECT_EQ(view->GetBoard()->scrollY, c.y);
    }
}

TEST_F(DiagramViewTest, TheCurrentBoxIsYellowAndTheOtherSelectedOrange) {
    SDiagramBox* a = AddBox("a", 40, 40);
    SDiagramBox* b = AddBox("b", 200, 40);
    SArray<SDiagramBox*> both;
    both.Add(a);
    both.Add(b);
    Board().SetSelection(both, a, false);
    Draw("diagram-selection");
    // A strip 3 pixels wide across the left border, starting 10 below the top so that it stays off
    // the corners. The current box must show yellow there and no orange.
    EXPECT_TRUE(Shows(REC2{a->rect.x - 1, a->rect.y + 10, 3, 20}, kYellow));
    EXPECT_FALSE(Shows(REC2{a->rect.x - 1, a->rect.y + 10, 3, 20}, kOrange));
    EXPECT_TRUE(Shows(REC2{b->rect.x - 1, b->rect.y + 10, 3, 20}, kOrange));
}

using SectionBoxDiagramTest = BoxTestOn<GuiTest>;

TEST_F(SectionBoxDiagramTest, CentresTheDiagramAndDeletesAClickedBox) {
    SJsonObj diagram, out;
    ASSERT_TRUE(diagram.Parse(
        R"({"board":{"boxes":[{"id":1,"x":0,"y":0,"value":"A"},{"id":2,"x":300,"y":0,"value":"B"}]}})",
        nullptr));
    // Arranged before ShowSectionBox, which does not return until the box closes; these steps run
    // while it is open.
    DuringRun([](SGui& focused) {
        auto* box = dynamic_cast<SGuiBox*>(&focused);
        ASSERT_NE(box, nullptr);
        auto* shown = dynamic_cast<SGuiDiagram*>(box->diagramControl);
        ASSERT_NE(shown, nullptr);
        SDiagramBoard* board = shown->GetBoard();
        ASSERT_NE(board, nullptr);
        const REC2 bounds = SDiagramBoard::GetBoxesBounds(board->GetBoxArray());
        const REC2 area = shown->GetViewRect();
        // Board position plus scroll plus half the size is the centre on screen. One pixel of
        // difference is allowed for halving whole numbers.
        EXPECT_NEAR(bounds.x + board->scrollX + bounds.w / 2, area.w / 2, 1);
        EXPECT_NEAR(bounds.y + board->scrollY + bounds.h / 2, area.h / 2, 1);
        // A click on the first box, Delete, then OK.
        const SDiagramBox* first = board->GetBoxArray()[0];
        // The click point adds the scroll, because centring has moved the boxes away from their
        // board positions.
        const GUIMOUSE on{first->rect.x + board->scrollX + 10, first->rect.y + board->scrollY + 10};
        shown->OnMouse(kCtrlLeftDown, on);
        shown->OnMouse(kCtrlLeftUp, on);
        shown->OnMessage(kCtrlKeyDown, VK_DELETE, 0, nullptr);
        // Enter means OK from the text.
        ASSERT_NE(box->textControl, nullptr);
        box->textControl->SetFocus();
        focused.OnMessage(kGuiKeyDown, VK_RETURN, 0, nullptr);
    });
    SString name, description;
    // True means the box was closed with OK, and out then holds the edited diagram.
    EXPECT_TRUE(ShowSectionBox(name, description, &out, nullptr, "S", "", &diagram, nullptr));
    const std::string saved = out.ToString(0).GetText();
    // Searched with the quotes, so a letter inside a key or another word cannot match. Box A is
    // gone and B is kept.
    EXPECT_EQ(saved.find("\"A\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"B\""), std::string::npos) << saved;
}

} // namespace
