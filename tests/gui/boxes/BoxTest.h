#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "common/LoopInput.h"
#include "common/PushEvents.h"
#include "graphics/Pictures.h"
#include "gui/GuiTest.h"
#include "gui/boxes/SGuiBox.h"
#include "gui/core/SAPPSTATE.h"
#include "platform/Focus.h"
#include "platform/MessageLoop.h"

// Standard boxes run modally by the code under test: actions given beforehand run
// inside the run, on the framework window that has the keyboard focus, and keys
// pushed beforehand reach that window as a person's keys do.
// The base runs the framework.
template <class Base> class BoxTestOn : public Base {
protected:
    using ACTION = std::function<void(SGui& focused)>;

    void SetUp() override {
        Base::SetUp();
        ASSERT_TRUE(m_driver.Create(0, nullptr, 0, false));
        platform::SetTimer(m_driver.handle, Driver::kWatchdog, Driver::kWatchdogPeriod);
    }
    void TearDown() override {
        if (m_driver.handle) platform::DestroyWindow(m_driver.handle);
        Base::TearDown();
    }
    // Runs the action once the next modal loop takes messages.
    void DuringRun(ACTION action) {
        m_driver.actions.push_back(std::move(action));
        platform::PostMessage(m_driver.handle, WM_TASK_DONE, 0, 0);
    }
    // Pushes the press and dispatches it; once the box it opens has the focus (a
    // window other than the known ones), the action runs inside the box's run, on
    // this thread, to read the box and push what a person presses in it. False
    // when no box took the focus.
    bool PressOpeningBox(const LoopInput::STEP& press, const std::vector<HWND>& known,
                         ACTION action) {
        m_driver.actions.push_back(std::move(action));
        const HWND driver = m_driver.handle;
        return LoopInput::Answer(press, known,
                                 [driver] { platform::PostMessage(driver, WM_TASK_DONE, 0, 0); });
    }
    // A key pressed and released, the modifiers held around it.
    static void PushPress(SDL_Keycode key, std::initializer_list<SDL_Keycode> held = {}) {
        for (SDL_Keycode modifier : held)
            PushKey(modifier, true);
        PushKey(key, true);
        PushKey(key, false);
        for (SDL_Keycode modifier : held)
            PushKey(modifier, false);
    }
    // The box that has the focus; fails the test without one.
    static SGuiBox& FocusedBox() {
        auto* box = dynamic_cast<SGuiBox*>(FindGuiWindow(platform::GetFocus()));
        EXPECT_NE(box, nullptr);
        static SGuiBox none;
        return box ? *box : none;
    }
    // What the window shows, saved under the name as a picture.
    static std::unique_ptr<SImage> Picture(SGui& window, const char* name) {
        window.Paint();
        auto image = ReadAll(window.gpu);
        SavePicture(*image, name);
        return image;
    }

    // A hidden window that runs the queued actions as their messages arrive.
    class Driver : public SGui {
    public:
        // A run that outlives the watchdog's period ends as cancelled, failing the test.
        static constexpr uintptr_t kWatchdog = 7;
        static constexpr uint32_t kWatchdogPeriod = 20000;

        int64_t OnMessage(uint32_t code, WPARAM wParam, LPARAM lParam, XPARAM* x) override {
            if (code == kGuiTimer && wParam == kWatchdog) {
                EndModalRuns();
                if (onWatchdog) onWatchdog();
            }
            if (code == kGuiTaskDone && !actions.empty()) {
                ACTION action = std::move(actions.front());
                actions.pop_front();
                SGui* focused = FindGuiWindow(platform::GetFocus());
                EXPECT_NE(focused, nullptr);
                if (focused) action(*focused);
            }
            return SGui::OnMessage(code, wParam, lParam, x);
        }

        std::deque<ACTION> actions;
        // What else a fixture ends when the watchdog fires: waits of its own.
        std::function<void()> onWatchdog;

    private:
        // Every run, whichever window has the focus: a box that lost it waits too.
        static void EndModalRuns() {
            std::vector<SGui*> running;
            if (AppState)
                AppState->windowMap.ForEach([&running](HWND, SGui* window) {
                    if (window->modalRunning) running.push_back(window);
                });
            for (SGui* window : running) {
                ADD_FAILURE() << "a modal run went on past the watchdog";
                window->EndModal(-1);
            }
        }
    };

    Driver m_driver;
};

using BoxTest = BoxTestOn<GuiTest>;
