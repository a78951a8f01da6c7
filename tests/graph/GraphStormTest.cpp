/*
 * Throws thousands of seeded random input events at live graph and diagram views, then checks that
 * the boards still hold together. RunStorm sends one event at a time and lets the view handle it
 * before the next; the callers supply the rule for double clicks and a callback that clears or
 * reloads the board. After the storm the capture is released, so no drag may be left running, and
 * the links and selections must refer only to things still on the board.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "core/formats/SJsonObj.h"
#include "diagram/DiagramViewFixture.h"
#include "graph/GraphViewFixture.h"
#include "graph/SGraphPlug.h"
#include "graph/diagram/DIAGRAM_HIT.h"
#include "platform/Window.h"

namespace {

// Each view takes this many of the storm's events.
constexpr int kEventsPerView = 2000;
// A fixed seed makes a failure repeatable, though only with the same standard library, since the
// results of uniform_int_distribution differ between libraries.
constexpr int kSeed = 40;

// Keys that edit, scroll and undo; the clipboard's stay out (they run outside tools).
const SDL_Keycode kStormKeys[] = {SDLK_DELETE, SDLK_LEFT,     SDLK_RIGHT, SDLK_UP,
                                  SDLK_DOWN,   SDLK_PAGEUP,   SDLK_HOME,  SDLK_END,
                                  SDLK_z,      SDLK_y,        SDLK_a,     SDLK_q};

// Pointer, button, wheel, key and timer events at random, some in quick pairs
// (double clicks where allowDoubleClick agrees), some outside the view, with the
// capture lost now and then; extra runs the rest.
template <class View, class Allow>
void RunStorm(std::mt19937& random, HWND window, View* view, uint32_t& clock, int width,
              int height, Allow allowDoubleClick, std::function<void(int)> extra) {
    // The points reach 20 pixels past every edge, so moves and clicks also land outside the view.
    std::uniform_int_distribution<int> kind(0, 99), x(-20, width + 20), y(-20, height + 20);
    std::uniform_int_distribution<int> button(1, 3), key(0, int(std::size(kStormKeys)) - 1);
    int lastX = width / 2, lastY = height / 2;
    for (int i = 0; i < kEventsPerView; i++) {
        // One draw from 0 to 99 picks the event by percentage: 40 moves, 20 buttons, 5 wheel, 15
        // keys, 12 timer, 3 lost captures and 5 for extra. Changing a bound shifts the later draws
        // too, so the same seed then gives another storm.
        const int k = kind(random);
        if (k < 40) {
            lastX = x(random);
            lastY = y(random);
            PushMotion(window, lastX, lastY);
        } else if (k < 60) {
            const uint8_t which = uint8_t(button(random));
            // Only 40 to 44 of the button range can be quick, and the callback is not asked for
            // the others. The clock moves 50 for a quick event and 1000 otherwise, which is too
            // slow to pair up as a double click.
            const bool quick = k < 45 && allowDoubleClick(lastX, lastY);
            clock += quick ? 50 : 1000;
            // Even draws press and odd ones release, without regard to what is down, so releases
            // without a press and repeated presses occur as well.
            PushButton(window, which, k % 2 == 0, lastX, lastY, clock);
        } else if (k < 65) {
            PushWheel(window, k % 2 ? 1 : -1, false);
        } else if (k < 80) {
            const SDL_Keycode pressed = kStormKeys[key(random)];
            // Letters go out with Ctrl held, as in Ctrl+Z. The other keys in the table have codes
            // above SDLK_z and are sent plain.
            const bool ctrl = pressed >= SDLK_a && pressed <= SDLK_z;
            if (ctrl) PushKey(SDLK_LCTRL, true);
            PushKey(pressed, true);
            PushKey(pressed, false);
            if (ctrl) PushKey(SDLK_LCTRL, false);
        } else if (k < 92) {
            view->OnMessage(kCtrlTimer, 0, 0, nullptr);
        } else if (k < 95) {
            platform::ReleaseCapture();
        } else {
            extra(k);
        }
        DispatchWaiting();
    }
    // The storm can stop in the middle of a drag. Losing the capture ends it, which the callers'
    // checks for an idle view depend on.
    platform::ReleaseCapture();
    DispatchWaiting();
}

// A view whose board was cleared last has nothing to check, so null passes. Links are checked from
// the output side: a target must list the plug among its sources, and the two colour arrays must
// run parallel to targets, one entry per link.
void ExpectSound(const SGraphBoard* board) {
    if (!board) return;
    for (int i = 0; i < board->selection.GetCount(); i++)
        EXPECT_GE(board->GetBoxArray().Find(board->selection[i]), 0);
    if (board->currentBox) {
        EXPECT_GE(board->GetBoxArray().Find(board->currentBox), 0);
    }
    for (int b = 0; b < board->GetBoxCount(); b++)
        board->GetBox(b)->ForEachPlug([board](SGraphPlug* plug) {
            EXPECT_EQ(plug->linkColors.GetCount(), plug->targets.GetCount());
            EXPECT_EQ(plug->liveColors.GetCount(), plug->targets.GetCount());
            for (int t = 0; t < plug->targets.GetCount(); t++)
                EXPECT_GE(plug->targets[t]->sources.Find(plug), 0);
        });
}

TEST_F(GraphViewTest, AStormOfEventsLeavesEveryBoardSound) {
    // One generator serves all four option sets, so each view meets a different stretch of the
    // sequence.
    std::mt19937 random(kSeed);
    for (const int options : {0x03, 0x17, 0x18, 0x61}) {
        SCOPED_TRACE(options);
        MakeView(options);
        view->opensSectionBox = false;
        if (options & SGuiGraph::kOptionSections) {
            SGraphSection* first = Board().AddSection(nullptr);
            first->desc = "Storm";
            Board().AddSection(first);
        }
        SGraphBox* previous = nullptr;
        for (int i = 0; i < 12; i++) {
            SGraphBox* box = AddBox("n", 40 + (i % 4) * 120, 60 + (i / 4) * 80);
            // The input goes first and "out" second, because GetSecondPlug below has to return the
            // output. The boxes form one chain of 12 with 11 links, in three rows of four; "low"
            // stays unlinked.
            SGraphPlug* in = box->AddPlug(SGraphPlug::kKindInput, "in");
            box->AddPlug(SGraphPlug::kKindOutput, "out");
            box->AddPlug(SGraphPlug::kKindLowerOutput, "low");
            box->resizable = i == 5;
            if (previous) previous->GetSecondPlug()->Link(in, /*notify=*/false);
            previous = box;
        }
        SJsonObj saved;
        ASSERT_TRUE(view->SaveBoardJson(saved));
        // Now and then the view loses its board, and gets it back.
        auto boardComesAndGoes = [this, &saved](int k) {
            // RunStorm passes 95 to 99 here, so three draws in five clear the board and two load
            // it. A clear may follow a clear, and a load may replace a live board.
            if (k % 2)
                view->ClearBoard();
            else
                view->Load(saved, nullptr);
        };
        RunStorm(random, m_window.handle, view, m_clock, kWidth, kHeight,
                 [](int, int) { return true; }, boardComesAndGoes);
        EXPECT_EQ(view->dragMode, SGuiGraph::kDragNone);
        ExpectSound(view->GetBoard());
        Destroy(m_window);
    }
}

TEST_F(DiagramViewTest, AStormOfEventsLeavesTheBoardSound) {
    std::mt19937 random(kSeed);
    for (int i = 0; i < 8; i++)
        AddBox("d", 40 + (i % 4) * 90, 40 + (i / 4) * 120);
    SJsonObj saved;
    ASSERT_TRUE(view->SaveBoardJson(saved));
    // A double click on a box opens the text box, which would wait for a person.
    auto onEmptySpace = [this](int x, int y) {
        DIAGRAM_HIT hit;
        hit.board = view->GetBoard();
        hit.viewPoint = VEC2{x, y};
        // The scroll offset is taken off to get from view to board coordinates: x 100 with scrollX
        // -30 gives 130. Without a board there is no offset to apply.
        if (hit.board) hit.boardPoint = VEC2{x - hit.board->scrollX, y - hit.board->scrollY};
        view->HitTest(hit);
        return hit.kind == DIAGRAM_HIT::kNothing;
    };
    auto boardComesAndGoes = [this, &saved](int k) {
        if (k % 2)
            view->ClearBoard();
        else
            view->Load(saved);
    };
    RunStorm(random, m_window.handle, view, m_clock, kWidth, kHeight, onEmptySpace,
             boardComesAndGoes);
    EXPECT_EQ(view->mouseState, SGuiDiagram::MouseState::Idle);
    // The last callback may have cleared the board, so there may be none to check.
    if (const SDiagramBoard* board = view->GetBoard()) {
        for (int i = 0; i < board->selection.GetCount(); i++)
            EXPECT_GE(board->GetBoxArray().Find(board->selection[i]), 0);
        // Both ends of a link must still be on the board, so deleting a box has to take its links
        // along.
        for (const auto& [key, link] : board->links) {
            EXPECT_GE(board->GetBoxArray().Find(link.first), 0);
            EXPECT_GE(board->GetBoxArray().Find(link.second), 0);
        }
    }
}

} // namespace
