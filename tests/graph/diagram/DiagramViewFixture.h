/*
 * Puts one diagram view into a shown window so that tests can work it with mouse and key events.
 * SetUp registers a control type of its own and builds the view from JSON naming that type, which
 * makes the view create the counting board that Board() casts to. The position helpers turn board
 * rectangles into window points, and the drag and click helpers send presses there.
 */
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../GraphViewFixture.h"
#include "DiagramFixture.h"

// A diagram board that also counts its drops and links.
class CountingDiagramBoard : public HookDiagramBoard {
public:
    using HookDiagramBoard::HookDiagramBoard;
    // Called once for each box dropped, so a drag of two boxes adds two.
    void OnBoxDropped(SDiagramBox*) override { dropped++; }
    void OnLinked(SDiagramBox*, SDiagramBox*) override { linked++; }
    int dropped = 0;
    int linked = 0;
};

// A diagram view that keeps its menus closed, noting what they held.
class TestDiagramView : public SGuiDiagram {
public:
    std::unique_ptr<SDiagramBoard> CreateBoard() override {
        return std::make_unique<CountingDiagramBoard>(this);
    }
    // Returning false keeps the menu from opening, so a test goes on at once and reads the noted
    // items. The list is replaced on each call and is empty for a menu without items.
    bool BuildContextMenu(SGuiMenu* menu) override {
        shownItems = ItemsOf(menu);
        return false;
    }
    std::vector<std::string> shownItems;
};

// One diagram view filling a shown window, driven by display events.
class DiagramViewTest : public BoxTestOn<ShownControlTest> {
protected:
    static constexpr uint32_t kTypeTestDiagram = MakeTypeCode("TDV");
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override {
        BoxTestOn<ShownControlTest>::SetUp();
        const CONTROLTYPE* diagram = FindControlType(kTypeDiagram);
        ASSERT_NE(diagram, nullptr);
        // Has to come before BuildShown, which finds the type by the number in the JSON. The
        // member reader is borrowed from the plain diagram type, so the test view is read in the
        // same way.
        RegisterControlType({kTypeTestDiagram, MakeControlOf<TestDiagramView, kTypeTestDiagram>,
                             diagram->readMembers, nullptr});
        view = BuildShown<TestDiagramView>(
            "{\"type\":" + std::to_string(kTypeTestDiagram) + "}", kWidth, kHeight);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetBoard(), nullptr);
        // Set before a test adds boxes, since their sizes come from this measure.
        view->SetMeasure(&measure);
        // Key events go to the focused control.
        view->SetFocus();
    }
    void TearDown() override {
        // Undoes the registration, so the next test's SetUp can register the same code again.
        UnregisterControlType(kTypeTestDiagram);
        BoxTestOn<ShownControlTest>::TearDown();
    }
    CountingDiagramBoard& Board() { return static_cast<CountingDiagramBoard&>(*view->GetBoard()); }
    SDiagramBox* AddBox(const char* value, int x, int y) {
        auto box = std::make_unique<SDiagramBox>();
        box->view = view;
        box->board = &Board();
        box->id = Board().TakeNextId();
        box->value = value;
        box->x = x;
        box->y = y;
        box->UpdateLayout();
        return Board().AddBox(std::move(box));
    }
    // Ten pixels in from the top left, clear of the link corner. A rectangle at 40 with a scroll
    // of -8 gives x 40 + 10 - 8 = 42.
    VEC2 BodyOf(const SDiagramBox* box) const {
        return VEC2{box->rect.x + 10 + view->GetBoard()->scrollX,
                    box->rect.y + 10 + view->GetBoard()->scrollY};
    }
    // Five pixels in from the bottom right, where a drag makes a link instead of moving the box.
    VEC2 CornerOf(const SDiagramBox* box) const {
        return VEC2{box->rect.x + box->rect.w - 5 + view->GetBoard()->scrollX,
                    box->rect.y + box->rect.h - 5 + view->GetBoard()->scrollY};
    }
    // The button is released at the last move, or at the start when there are no moves.
    void DragThrough(VEC2 from, std::initializer_list<VEC2> moves) {
        Press(from.x, from.y, true);
        VEC2 last = from;
        for (VEC2 move : moves) {
            Move(move.x, move.y);
            last = move;
        }
        Press(last.x, last.y, false);
    }
    void RightClick(VEC2 at) {
        Press(at.x, at.y, true, SDL_BUTTON_RIGHT);
        Press(at.x, at.y, false, SDL_BUTTON_RIGHT);
    }

    FixedMeasure measure;
    TestDiagramView* view = nullptr;
};
