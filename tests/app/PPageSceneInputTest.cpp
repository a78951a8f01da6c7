#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/LoopInput.h"
#include "core/formats/SJsonArray.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "gui/list/SGuiList.h"
#include "scene/PSceneModelCell.h"
#include "scene/PSceneModelItem.h"
#include "scene/PSceneModelSpot.h"
#include "tests/app/AppTest.h"

namespace {

constexpr const char* kInputScene = "S_HOME";

// The shown scene page of the application with S_HOME open at zoom 100 and no
// pan, so that view pixels are scene pixels; input arrives as the display sends it.
class PPageSceneInputTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageScene();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(m_app->OpenAsset(kInputScene, nullptr, nullptr, false));
        view = page->GetView();
        ASSERT_NE(view, nullptr);
        DispatchWaiting();
        ResetFrame();
        ASSERT_GT(view->cell->rect.w, 400);
        ASSERT_GT(view->cell->rect.h, 250);
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }
    void ResetFrame() {
        page->SetZoom(100, nullptr);
        view->SetZoomStep(0);
        view->panX = view->panY = 0;
        view->overviewShown = false;
    }
    // A point of the view on the display.
    VEC2 Screen(VEC2 at) const {
        return VEC2{m_app->contentOrigin.x + view->cell->rect.x + at.x,
                    m_app->contentOrigin.y + view->cell->rect.y + at.y};
    }
    void Hold(std::initializer_list<SDL_Keycode> keys, bool down) {
        for (SDL_Keycode key : keys)
            PushKey(key, down);
        DispatchWaiting();
    }
    // A press of the button at the point, the moves and the release at the last
    // one, each taken by the view's loop in a pass of its own.
    void Drag(VEC2 from, std::vector<VEC2> moves, std::initializer_list<SDL_Keycode> held = {},
              uint8_t button = SDL_BUTTON_LEFT) {
        Hold(held, true);
        HWND window = m_app->handle;
        const VEC2 press = Screen(from);
        std::vector<LoopInput::STEP> steps;
        VEC2 last = press;
        for (VEC2 move : moves) {
            last = Screen(move);
            steps.push_back([window, last] { PushMotion(window, last.x, last.y); });
        }
        // Presses a second apart make no double-click.
        const uint32_t time = m_clock += kPressInterval;
        steps.push_back([window, last, button, time] {
            PushButton(window, button, false, last.x, last.y, time + 1);
        });
        LoopInput::Run(
            [&] {
                PushMotion(window, press.x, press.y);
                PushButton(window, button, true, press.x, press.y, time);
            },
            steps);
        Hold(held, false);
    }
    void Click(VEC2 at, std::initializer_list<SDL_Keycode> held = {}) { Drag(at, {}, held); }
    void Press(SDL_Keycode key, std::initializer_list<SDL_Keycode> held = {}) {
        view->SetFocus();
        PressKey(key, held);
    }
    PSceneModel::_PItem* NewLabel(int x, int y, int w, int h) {
        PSceneModel::_PItem* label = view->AddLabel();
        label->x = x;
        label->y = y;
        label->width = w;
        label->height = h;
        label->Save(false, nullptr);
        return label;
    }
    PSceneModel::_PItem* NewWall(int x, int y, int x2, int y2) {
        PSceneModel::_PItem* wall = view->AddWall();
        wall->x = x;
        wall->y = y;
        wall->x2 = x2;
        wall->y2 = y2;
        wall->Save(false, nullptr);
        return wall;
    }
    PSceneModel::_PItem* Hero() {
        PSceneModel::_PItem* hero = view->FindObject("O_HERO");
        return hero ? hero : view->AddObject("O_HERO");
    }

    static constexpr uint32_t kPressInterval = 1000;
    PPageScene* page = nullptr;
    PGuiScene* view = nullptr;
    uint32_t m_clock = SDL_GetTicks();
};

} // namespace

// A press on an item selects it; it moves once the pointer left the press by
// more than 4 view pixels, and where the button comes up.
TEST_F(PPageSceneInputTest, ClicksSelectAndMovesStartPastFourPixels) {
    struct CASE {
        VEC2 to;
        VEC2 moved;
    } cases[] = {{{104, 104}, {0, 0}},
                 {{105, 100}, {5, 0}},
                 {{100, 96}, {0, 0}},
                 {{100, 95}, {0, -5}},
                 {{130, 140}, {30, 40}}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        PSceneModel::_PItem* label = NewLabel(90, 90, 200, 100);
        m_app->SetModified(false);
        Drag({100, 100}, {{102, 102}, c.to});
        ASSERT_EQ(view->selection.GetCount(), 1);
        EXPECT_EQ(view->selection[0], label);
        EXPECT_EQ(label->x, 90 + c.moved.x);
        EXPECT_EQ(label->y, 90 + c.moved.y);
        EXPECT_EQ(label->json->GetInt("x"), 90 + c.moved.x);
        EXPECT_EQ(m_app->IsModified(), c.moved.x != 0 || c.moved.y != 0);
        EXPECT_FALSE(view->moveActive);
        view->DeleteItem(label);
    }
}

// Escape during a move puts the pointer back on the press: nothing moves.
TEST_F(PPageSceneInputTest, EscapeLeavesPositions) {
    PSceneModel::_PItem* label = NewLabel(90, 90, 200, 100);
    m_app->SetModified(false);
    HWND window = m_app->handle;
    const VEC2 press = Screen({100, 100});
    const VEC2 far = Screen({160, 170});
    LoopInput::Run(
        [&] {
            PushMotion(window, press.x, press.y);
            PushButton(window, SDL_BUTTON_LEFT, true, press.x, press.y);
        },
        {[&] { PushMotion(window, far.x, far.y); }, [] { PushKey(SDLK_ESCAPE, true); },
         [&] { PushButton(window, SDL_BUTTON_LEFT, false, far.x, far.y); }});
    PushKey(SDLK_ESCAPE, false);
    DispatchWaiting();
    EXPECT_EQ(label->x, 90);
    EXPECT_EQ(label->y, 90);
    EXPECT_FALSE(m_app->IsModified());
    EXPECT_FALSE(view->moveActive);
}

// A dragged wall end lands on another wall's end within 5 scene pixels.
TEST_F(PPageSceneInputTest, WallEndsSnapWithinFivePixels) {
    struct CASE {
        int off;
        VEC2 end;
    } cases[] = {{5, {300, 200}}, {6, {306, 200}}, {-5, {300, 200}}};
    PSceneModel::_PItem* other = NewWall(300, 200, 380, 260);
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.off);
        PSceneModel::_PItem* wall = NewWall(100, 100, 200, 100);
        view->ClearSelection(true);
        view->SelectItem(wall, true);
        Drag({100, 100}, {{200, 150}, {300 + c.off, 200}});
        EXPECT_EQ(wall->x, c.end.x);
        EXPECT_EQ(wall->y, c.end.y);
        EXPECT_EQ(wall->x2, 200);
        EXPECT_EQ(wall->json->GetInt("x"), c.end.x);
        EXPECT_EQ(other->x, 300);
        view->DeleteItem(wall);
    }
}

// The resize corner: a shot keeps its left and top edges and stops at 100
// wide; a label stops at 16 x 16.
TEST_F(PPageSceneInputTest, ResizingStopsAtTheSmallestSizes) {
    PSceneModel::_PItem* shot = view->AddShot();
    shot->x = 250;
    shot->y = 120;
    shot->width = 200;
    shot->Save(false, nullptr);
    view->SelectItem(shot, true);
    REC2 before = shot->GetRect(nullptr);
    VEC2 corner{before.x + before.w - 4, before.y + before.h - 4};
    Drag(corner, {{corner.x - 100, corner.y}, {corner.x - 200, corner.y}});
    EXPECT_EQ(shot->width, 100);
    REC2 after = shot->GetRect(nullptr);
    EXPECT_GE(after.x, before.x);
    EXPECT_LE(after.x, before.x + 1);
    EXPECT_GE(after.y, before.y - 1);
    EXPECT_LE(after.y, before.y + 1);
    EXPECT_EQ(shot->json->GetInt("width"), 100);

    PSceneModel::_PItem* label = NewLabel(50, 50, 100, 60);
    view->ClearSelection(true);
    view->SelectItem(label, true);
    Drag({146, 106}, {{120, 100}, {20, 20}});
    EXPECT_EQ(label->width, 16);
    EXPECT_EQ(label->height, 16);
    EXPECT_EQ(label->x, 50);
}

// The middle button pans; the pan ends where the button comes up, outside the
// window too, and is kept in the scene as "x" and "y".
TEST_F(PPageSceneInputTest, PanEndsOutsideTheWindowAndIsStored) {
    const VEC2 outside{-40 - m_app->contentOrigin.x - view->cell->rect.x,
                       -30 - m_app->contentOrigin.y - view->cell->rect.y};
    Drag({200, 200}, {{150, 160}, outside}, {}, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(view->panX, 200 - outside.x);
    EXPECT_EQ(view->panY, 200 - outside.y);
    SJsonObj* scene = m_app->GetProject().FindAsset(kInputScene)->GetObj("scene");
    EXPECT_EQ(scene->GetInt("x"), view->panX);
    EXPECT_EQ(scene->GetInt("y"), view->panY);
}

// With Ctrl the spot brush toggles a spot each time it comes under the brush,
// not at every pass; without, it only selects.
TEST_F(PPageSceneInputTest, TheBrushTogglesASpotOncePerEntry) {
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    view->EnterPathEditing(hero);
    PSceneModel::_PSpot* spot = view->AddSpot(hero, 100, 100, -1);
    PSceneModel::_PSpot* far = view->AddSpot(hero, 400, 100, -1);
    ASSERT_NE(spot, nullptr);
    struct CASE {
        const char* name;
        std::vector<VEC2> moves;
        bool ctrl;
        bool selected;
    } cases[] = {
        {"once over", {{100, 110}, {105, 100}, {110, 95}}, true, true},
        {"in, out and in", {{100, 110}, {200, 200}, {100, 100}}, true, false},
        {"in and out three times",
         {{100, 110}, {200, 200}, {100, 100}, {200, 200}, {95, 95}},
         true,
         true},
        {"without Ctrl", {{100, 110}, {200, 200}, {100, 100}}, false, true},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearSpotSelection();
        if (c.ctrl)
            Drag({200, 200}, c.moves, {SDLK_LCTRL});
        else
            Drag({200, 200}, c.moves);
        EXPECT_EQ(spot->selected, c.selected);
        EXPECT_FALSE(far->selected);
        EXPECT_FALSE(view->brushActive);
    }
}

// A depth key's grip moves its row but never onto or past its neighbours; a
// value follows the pointer one per two pixels, whatever the passes.
TEST_F(PPageSceneInputTest, DepthKeysFollowTheirGripsAndValues) {
    PSceneModel::_PItem* hero = Hero();
    ASSERT_NE(hero, nullptr);
    view->EnterGridEditing(hero);
    PSceneModel::_PDepth& depth = hero->depthCurve;
    constexpr int kPanelInSight = 100;
    auto placeKeys = [&] {
        while (depth.GetCount() > 0) {
            for (SArray<int32_t>* values : {&depth.keyRows, &depth.aValues, &depth.bValues})
                values->RemoveAt(0);
            for (SArray<bool>* flags : {&depth.aDefined, &depth.bDefined})
                flags->RemoveAt(0);
            for (SArray<REC2>* boxes : {&depth.rowBoxes, &depth.aFlagBoxes, &depth.bFlagBoxes,
                                        &depth.aValueBoxes, &depth.bValueBoxes, &depth.grips})
                boxes->RemoveAt(0);
        }
        for (int y : {0, 160, 320})
            depth.AppendKey(y, true, 100, true, 100);
        // The panel right of the scene in sight.
        view->panX = view->sceneWidth - kPanelInSight;
        depth.PlacePanel(int(float(view->sceneWidth) * view->cameraZoom * view->sceneScale));
    };
    struct GRIP {
        int toY;
        int row;
    } grips[] = {{400, 304}, {0, 16}, {200, 192}};
    for (const GRIP& g : grips) {
        SCOPED_TRACE(g.toY);
        placeKeys();
        const REC2 grip = depth.grips[1];
        const VEC2 at{grip.x - view->panX + 4, grip.y + 5};
        m_app->SetModified(false);
        Drag(at, {{at.x, at.y + 30}, {at.x, g.toY + 5}});
        EXPECT_EQ(depth.keyRows[1], g.row);
        EXPECT_EQ(hero->json->GetArray("depths")->GetObjAt(1)->GetInt("y"), g.row);
        EXPECT_TRUE(m_app->IsModified());
    }
    struct VALUE {
        const char* name;
        int steps;
    } values[] = {{"one pass", 1}, {"nine passes", 9}};
    for (const VALUE& v : values) {
        SCOPED_TRACE(v.name);
        placeKeys();
        const REC2 box = depth.aValueBoxes[1];
        const VEC2 at{box.x - view->panX + 4, box.y + 5};
        std::vector<VEC2> moves;
        for (int i = 1; i <= v.steps; i++)
            moves.push_back({at.x + 9 * i / v.steps, at.y});
        Drag(at, moves);
        EXPECT_EQ(depth.aValues[1], 104);
        EXPECT_EQ(hero->json->GetArray("depths")->GetObjAt(1)->GetInt("a"), 104);
    }
}
