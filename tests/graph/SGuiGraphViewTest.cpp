/*
 * Drives a graph view in a shown window with keys, wheel turns, presses and timer messages, then
 * reads scroll, zoom, boxes and pixels back to pin down the view's step sizes and limits. MakeView
 * comes first in a test, since the boxes, the input and the view pointer all depend on the window
 * it builds. Tests that run a table of cases destroy that window at the end of a round, so no
 * scroll, selection or mode leaks into the next. Input arrives either through the event queue or
 * straight into OnMessage, where a test needs exactly one step.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/formats/SJsonObj.h"
#include "graph/GraphViewFixture.h"
#include "graph/diagram/SDiagramBox.h"
#include "graph/diagram/SGuiDiagram.h"

namespace {

constexpr uint32_t kNameColor = 0xE0E0E0;
constexpr uint32_t kDiagramFill = 0x575027;
// Two boxes in one row: a known extent for the fitting test and something to paint for the drawing
// test.
constexpr const char* kTwoBoxDiagram =
    R"({"board":{"boxes":[{"id":1,"x":0,"y":0,"value":"A"},{"id":2,"x":100,"y":0,"value":"B"}]}})";

// Scroll is added to a board position to get the screen position, so Left raises scrollX by 64 and
// moves the content to the right. Page Up does nothing in the plain view but moves a whole window
// width with sections, where Up in turn does nothing.
TEST_F(GraphViewTest, KeysScrollByTheTableAndEditOnce) {
    struct CASE {
        int options;
        SDL_Keycode key;
        int scrollX;
        int scrollY;
    };
    const int kSections = SGuiGraph::kDefaultOptions | SGuiGraph::kOptionSections;
    // Home and End keep a margin of 8. A scroll of 8 - 40 = -32 shows the box's left edge at 8;
    // End brings its right edge, 90, to 8 short of the window's right edge.
    const CASE cases[] = {
        {SGuiGraph::kDefaultOptions, SDLK_LEFT, 64, 0},
        {SGuiGraph::kDefaultOptions, SDLK_RIGHT, -64, 0},
        {SGuiGraph::kDefaultOptions, SDLK_UP, 0, 64},
        {SGuiGraph::kDefaultOptions, SDLK_DOWN, 0, -64},
        {SGuiGraph::kDefaultOptions, SDLK_PAGEUP, 0, 0},
        {kSections, SDLK_PAGEUP, kWidth, 0},
        {kSections, SDLK_PAGEDOWN, -kWidth, 0},
        // The box spans x 40 to 90.
        {kSections, SDLK_HOME, 8 - 40, 0},
        {kSections, SDLK_END, kWidth - 90 - 8, 0},
        {kSections, SDLK_UP, 0, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.options) + " " + SDL_GetKeyName(c.key));
        MakeView(c.options);
        AddBox("k", 40, 80);
        KeyWith(c.key, {});
        EXPECT_EQ(view->GetBoard()->scrollX, c.scrollX);
        EXPECT_EQ(view->GetBoard()->scrollY, c.scrollY);
        Destroy(m_window);
    }
    MakeView(SGuiGraph::kDefaultOptions);
    SGraphBox* a = AddBox("a", 40, 80);
    AddBox("b", 200, 80);
    KeyWith(SDLK_a, {SDLK_LCTRL});
    EXPECT_EQ(Board().selection.GetCount(), 2);
    // Narrowing the selection to one box lets the counts tell the steps apart: Delete takes 2 to
    // 1, undo gives 2, redo gives 1 again.
    Board().SelectBox(a, false);
    KeyWith(SDLK_DELETE, {});
    EXPECT_EQ(Board().GetBoxCount(), 1);
    KeyWith(SDLK_z, {SDLK_LCTRL});
    EXPECT_EQ(Board().GetBoxCount(), 2);
    KeyWith(SDLK_y, {SDLK_LCTRL});
    EXPECT_EQ(Board().GetBoxCount(), 1);
}

TEST_F(GraphViewTest, TheWheelZoomsAboutThePointerWithinItsLimits) {
    MakeView(SGuiGraph::kDefaultOptions);
    AddBox("w", 40, 80);
    // The pointer has to be in place before the wheel turns, because the zoom keeps the board
    // point under it where it was, give or take one unit.
    Move(200, 150);
    const VEC2 under = view->GetBoard()->ScreenToBoard(200, 150);
    PushWheel(m_window.handle, -1, false);
    DispatchWaiting();
    EXPECT_FLOAT_EQ(view->zoom, 0.9f);
    const VEC2 after = view->GetBoard()->ScreenToBoard(200, 150);
    EXPECT_NEAR(after.x, under.x, 1);
    EXPECT_NEAR(after.y, under.y, 1);
    // Forty steps of 0.1 down from 0.9 would go far below zero, so ending at 0.1 shows the lower
    // limit.
    for (int i = 0; i < 40; i++)
        view->OnMessage(kCtrlWheel, 1, 0, nullptr);
    EXPECT_FLOAT_EQ(view->zoom, 0.1f);
    // A full step from 0.95 would give 1.05; the result is held at 1.0, and a further step changes
    // nothing.
    view->zoom = 0.95f;
    view->OnMessage(kCtrlWheel, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(view->zoom, 1.0f);
    view->OnMessage(kCtrlWheel, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(view->zoom, 1.0f);

    // In sections mode the wheel scrolls sideways and never zooms.
    Destroy(m_window);
    MakeView(SGuiGraph::kDefaultOptions | SGuiGraph::kOptionSections);
    view->OnMessage(kCtrlWheel, 1, 0, nullptr);
    EXPECT_EQ(view->GetBoard()->scrollX, -128);
    // Two steps back from -128 add 256 and end at 128, so the scroll is not held at zero.
    view->OnMessage(kCtrlWheel, 0, 0, nullptr);
    view->OnMessage(kCtrlWheel, 0, 0, nullptr);
    EXPECT_EQ(view->GetBoard()->scrollX, 128);
    EXPECT_FLOAT_EQ(view->zoom, 1.0f);
}

TEST_F(GraphViewTest, AClickLeavesFitModeCentredOnItAndARightReleaseWithout) {
    MakeView(SGuiGraph::kDefaultOptions);
    AddBox("a", 0, 0);
    // The second box is far to the right, so the width and not the height decides the fitting
    // zoom.
    AddBox("b", 1592, 400);
    view->SetFitMode(true);
    ASSERT_TRUE(view->IsFitMode());
    EXPECT_FLOAT_EQ(view->fitZoom, float(kWidth) / float(view->fitBounds.w));
    Press(100, 50, true);
    EXPECT_FALSE(view->IsFitMode());
    // The clicked screen x is turned into a board x by dividing by the fit zoom, and the scroll
    // puts that point mid-window. With a fit zoom of 0.5, x 100 is board x 200 and the scroll is
    // kWidth / 2 - 200.
    EXPECT_EQ(view->GetBoard()->scrollX, kWidth / 2 - int(100 / view->fitZoom));
    EXPECT_EQ(view->fitModeLeft, 1);
    // The press that leaves fit mode is used up by that: it must not also start a band or a move.
    EXPECT_EQ(view->dragMode, SGuiGraph::kDragNone);
    Press(100, 50, false);

    view->SetFitMode(true);
    // An arbitrary scroll that a centring step would overwrite; finding 33 afterwards shows the
    // right button left it alone.
    view->GetBoard()->scrollX = 33;
    Press(300, 50, true, SDL_BUTTON_RIGHT);
    Press(300, 50, false, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(view->IsFitMode());
    EXPECT_EQ(view->GetBoard()->scrollX, 33);
    EXPECT_EQ(view->fitModeLeft, 2);
    EXPECT_EQ(view->menusBuilt, 0);
}

TEST_F(GraphViewTest, DragsAtTheEdgeScrollByTheirStepPerTick) {
    struct CASE {
        const char* what;
        bool onBox;
        int step;
    };
    for (const CASE c : {CASE{"band", false, 16}, CASE{"move", true, 4}}) {
        SCOPED_TRACE(c.what);
        MakeView(SGuiGraph::kDefaultOptions);
        SGraphBox* box = AddBox("m", 120, 120);
        const VEC2 from = c.onBox ? BodyOf(box) : VEC2{300, 250};
        Press(from.x, from.y, true);
        // The first short move turns the press into a drag; the next one takes the pointer to the
        // left edge, where ticks scroll.
        Move(from.x - 20, from.y);
        Move(0, from.y);
        ASSERT_NE(view->dragMode, SGuiGraph::kDragNone);
        // The drag's own timer may already have ticked while the moves were
        // taken, on a slow machine: each tick counts from where the last left.
        const int scrollX = view->GetBoard()->scrollX;
        const int boxX = box->x;
        view->OnMessage(kCtrlTimer, 0, 0, nullptr);
        EXPECT_EQ(view->GetBoard()->scrollX, scrollX + c.step);
        // The box moves against the scroll by the same step, so its screen position, x plus
        // scrollX, stays under the resting pointer.
        if (c.onBox) {
            EXPECT_EQ(box->x, boxX - c.step);
        }
        view->OnMessage(kCtrlTimer, 0, 0, nullptr);
        EXPECT_EQ(view->GetBoard()->scrollX, scrollX + 2 * c.step);
        // Ends the drag before the window goes away.
        Press(0, from.y, false);
        Destroy(m_window);
    }
}

TEST_F(GraphViewTest, FittingASectionTakesItsDescriptionOrDiagramOrTheLeast) {
    struct CASE {
        const char* what;
        const char* desc;
        const char* diagram;
        int boxX; // a box in the column, right edge x + 50; -1 for none
        int width;
    };
    // The box at 200 ends at 250, and the fitted width of 264 leaves 14 beyond it. With nothing to
    // fit, the width falls to 128.
    const CASE cases[] = {
        {"description", "About", nullptr, -1, 448},
        {"empty", "", nullptr, -1, 128},
        {"diagram", "", kTwoBoxDiagram, -1, 160},
        {"boxes need room", "", nullptr, 200, 264},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        MakeView(SGuiGraph::kDefaultOptions | SGuiGraph::kOptionSections);
        SGraphSection* section = Board().AddSection(nullptr);
        section->width = 304;
        section->desc = c.desc;
        if (c.diagram) {
            ASSERT_TRUE(section->diagram->Parse(c.diagram, nullptr));
        }
        if (c.boxX >= 0) AddBox("in", c.boxX, 80);
        SGraphBox* beyond = AddBox("beyond", 320, 80);
        // Three pixels right of the section's border, at header height: close enough to be taken
        // as the border.
        const int edge = view->GetBoard()->scrollX + section->width + 3;
        DoubleClick(edge, 20);
        EXPECT_EQ(section->width, c.width);
        // Boxes past the border move with it. For a width of 448 the box goes from 320 to 320 +
        // 144 = 464; for 128 it goes back to 144.
        EXPECT_EQ(beyond->x, 320 + c.width - 304);
        Destroy(m_window);
    }
}

TEST_F(GraphViewTest, ADoubleClickedHeaderEditsTheSectionInTheSectionBox) {
    PrivateRegistry registry;
    MakeView(SGuiGraph::kDefaultOptions | SGuiGraph::kOptionSections);
    view->SetPlacementKey("Varnok", "Studio", "dlg_graph");
    SGraphSection* section = Board().AddSection(nullptr);
    section->name = "Old";
    // Cleared after the section is added, so the count below covers the edit alone.
    Board().sectionsChanged = 0;
    // The section box runs inside the double click, so its input has to be arranged before the
    // click is sent.
    view->beforeSectionBox = [this] {
        DuringRun([](SGui&) {
            FocusedBox().SetValue("New", 0);
            PushPress(SDLK_RETURN);
        });
    };
    DoubleClick(view->GetBoard()->scrollX + 60, 20);
    EXPECT_STREQ(section->name.GetText(), "New");
    EXPECT_EQ(Board().sectionsChanged, 1);

    // Unchanged, the board is not told.
    view->beforeSectionBox = [this] { DuringRun([](SGui&) { PushPress(SDLK_RETURN); }); };
    DoubleClick(view->GetBoard()->scrollX + 60, 20);
    EXPECT_EQ(Board().sectionsChanged, 1);
}

TEST_F(GraphViewTest, SectionHeadersShowTheirTitleOnlyWhenWideEnough) {
    struct CASE {
        const char* what;
        int scrollX;
        bool title;
    };
    const CASE cases[] = {
        {"whole", 0, true},
        {"fifty-one pixels left", -(256 - 51), true},
        {"fifty pixels left", -(256 - 50), false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        MakeView(SGuiGraph::kDefaultOptions | SGuiGraph::kOptionSections);
        Board().AddSection(nullptr);
        view->GetBoard()->scrollX = c.scrollX;
        Draw("graph-section-title");
        // The part of the 256 wide section still in the window. A scroll of -205 leaves x 0 to 51,
        // which shows the title; -206 leaves 50, which does not.
        const int left = std::max(c.scrollX, 0), right = c.scrollX + 256;
        EXPECT_EQ(Shows(REC2{left, 0, right - left, 40}, kNameColor), c.title);
        Destroy(m_window);
    }
}

TEST_F(GraphViewTest, ASectionDrawsItsDiagramAboveItsDescriptionOnlyWithBoxes) {
    for (const bool withBoxes : {true, false}) {
        SCOPED_TRACE(withBoxes);
        MakeView(SGuiGraph::kDefaultOptions | SGuiGraph::kOptionSections);
        SGraphSection* section = Board().AddSection(nullptr);
        section->width = 304;
        section->desc = "A description long enough to wrap over more than one line of the column";
        // The second text is a valid board without boxes, so a parsed diagram is present in both
        // rounds and the box count makes the difference.
        ASSERT_TRUE(section->diagram->Parse(
            withBoxes ? kTwoBoxDiagram : R"({"board":{"boxes":[]}})", nullptr));
        Draw(withBoxes ? "graph-section-diagram" : "graph-section-no-diagram");
        // The search starts below the 40 pixel header, so nothing painted there can count as the
        // diagram.
        EXPECT_EQ(Shows(REC2{0, 40, 304, kHeight - 40}, kDiagramFill), withBoxes);
        Destroy(m_window);
    }
}

} // namespace
