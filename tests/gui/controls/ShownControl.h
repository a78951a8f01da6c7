#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "gui/controls/ControlWindow.h"
#include "platform/MessageLoop.h"
#include "platform/WindowPosition.h"

// One control filling a shown window at the screen's origin, driven by display
// events: window and control coordinates are the same.
class ShownControlTest : public ControlWindowTest {
protected:
    // Display milliseconds between presses that are never a double click.
    static constexpr uint32_t kPressInterval = 1000;

    template <class Control> Control* BuildShown(const std::string& ctrl, int width, int height) {
        Control* control = Build<Control>(ctrl, width, height);
        platform::MoveWindow(m_window.handle, 0, 0, width, height);
        m_window.Show(true);
        DispatchWaiting();
        Events().clear();
        return control;
    }
    void TearDown() override {
        platform::ReleaseCapture();
        ControlWindowTest::TearDown();
    }
    void Move(int x, int y) {
        PushMotion(m_window.handle, x, y);
        DispatchWaiting();
    }
    // At the time given, else well after the last press.
    void Press(int x, int y, bool down, uint8_t button = SDL_BUTTON_LEFT, uint32_t time = 0) {
        if (!time) time = m_clock += kPressInterval;
        PushMotion(m_window.handle, x, y);
        PushButton(m_window.handle, button, down, x, y, time);
        DispatchWaiting();
    }
    void Click(int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
        Press(x, y, true, button);
        Press(x, y, false, button);
    }
    void DoubleClick(int x, int y) {
        const uint32_t time = m_clock += kPressInterval;
        Press(x, y, true, SDL_BUTTON_LEFT, time);
        Press(x, y, false, SDL_BUTTON_LEFT, time + 10);
        Press(x, y, true, SDL_BUTTON_LEFT, time + 100);
        Press(x, y, false, SDL_BUTTON_LEFT, time + 110);
    }
    void Key(SDL_Keycode key) {
        PushKey(key, true);
        PushKey(key, false);
        DispatchWaiting();
    }
    // A press whose control follows the mouse while the button is held: the press
    // is taken first, then the moves and the release wait on the display for the
    // control's loop. The release comes after holdMs milliseconds when given, from
    // another thread, so that the loop also sees the mouse rest.
    void Drag(VEC2 from, std::initializer_list<VEC2> moves, int holdMs = 0) {
        const uint32_t time = m_clock += kPressInterval;
        PushMotion(m_window.handle, from.x, from.y);
        PushButton(m_window.handle, SDL_BUTTON_LEFT, true, from.x, from.y, time);
        MSG taken;
        platform::PeekMessage(taken, nullptr, 0, 0, PM_NOREMOVE);
        VEC2 last = from;
        for (VEC2 move : moves) {
            PushMotion(m_window.handle, move.x, move.y);
            last = move;
        }
        HWND window = m_window.handle;
        std::thread releaser;
        if (holdMs > 0)
            releaser = std::thread([window, last, holdMs, time] {
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                PushButton(window, SDL_BUTTON_LEFT, false, last.x, last.y, time + 1);
            });
        else
            PushButton(window, SDL_BUTTON_LEFT, false, last.x, last.y, time + 1);
        DispatchWaiting();
        if (releaser.joinable()) releaser.join();
        DispatchWaiting();
    }
    // The notifications of a code the window got, in order.
    std::vector<EVENT> Told(uint32_t code) const {
        std::vector<EVENT> found;
        for (const EVENT& event : Events())
            if (event.receiver == &m_window && event.code == code) found.push_back(event);
        return found;
    }
    static uint64_t Member(const EVENT& event, int index) {
        return uint64_t(reinterpret_cast<uintptr_t>(event.x.item[index]));
    }

    uint32_t m_clock = SDL_GetTicks();
};
