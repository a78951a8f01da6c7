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
