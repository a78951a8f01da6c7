#pragma once
#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "common/LoopInput.h"
#include "common/PushEvents.h"
#include "editors/scene/PPageScene.h"
#include "gui/core/SGuiCell.h"
#include "tests/app/AppTest.h"

// The shown scene page of the application over a new project, and the pointer
// and the keys as the display sends them to one view of the page.
class SceneViewTest : public AppTest {
protected:
    static constexpr const char* kScene = "S_HOME";
    // Presses a second apart make no double-click.
    static constexpr uint32_t kPressInterval = 1000;

    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(Build());
        m_app->Show(true);
        ASSERT_TRUE(OpenNewProject());
        page = m_app->GetPageScene();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        m_app->GetProject().CloseProject();
        AppTest::TearDown();
    }

    // The cell of the view the pointer aims at.
    virtual const SGuiCell& GetInputCell() const = 0;

    // A point of the view on the display.
    VEC2 Screen(VEC2 at) const {
        const SGuiCell& cell = GetInputCell();
        return VEC2{m_app->contentOrigin.x + cell.rect.x + at.x,
                    m_app->contentOrigin.y + cell.rect.y + at.y};
    }
    void Hold(std::initializer_list<SDL_Keycode> keys, bool down) {
        for (SDL_Keycode key : keys)
            PushKey(key, down);
        DispatchWaiting();
    }
    // A press of the button at the first point, the moves and the release at
    // the last one, each taken by the view's loop in a pass of its own.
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

    PPageScene* page = nullptr;

private:
    uint32_t m_clock = SDL_GetTicks();
};
