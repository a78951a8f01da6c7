#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/Messages.h"
#include "platform/ScreenWindow.h"

// Display events put in the display's queue as the display would, for the window
// layer to take the next time messages are looked for. Points are in the screen
// window's coordinates; a window without a screen window (null too) names none.
// Times are the events' own, in the display's milliseconds.

inline void AddEvent(SDL_Event& event) {
    SDL_PeepEvents(&event, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

inline void PushWindowEvent(HWND window, SDL_WindowEventID kind, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.timestamp = SDL_GetTicks();
    event.window.windowID = platform::GetDisplayWindowId(window);
    event.window.event = std::uint8_t(kind);
    event.window.data1 = data1;
    event.window.data2 = data2;
    AddEvent(event);
}

inline void PushMotion(HWND window, int x, int y, std::uint32_t time = SDL_GetTicks()) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = time;
    event.motion.windowID = platform::GetDisplayWindowId(window);
    event.motion.x = x;
    event.motion.y = y;
    AddEvent(event);
}

inline void PushButton(HWND window, std::uint8_t button, bool down, int x, int y,
                       std::uint32_t time = SDL_GetTicks()) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = time;
    event.button.windowID = platform::GetDisplayWindowId(window);
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    AddEvent(event);
}

inline void PushWheel(HWND window, int y, bool flipped) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.timestamp = SDL_GetTicks();
    event.wheel.windowID = platform::GetDisplayWindowId(window);
    event.wheel.y = y;
    event.wheel.preciseY = float(y);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    AddEvent(event);
}

// A key with its US place, unless a place is given, and the lock keys' modifiers.
inline void PushKey(SDL_Keycode key, bool down, std::uint16_t modifiers = KMOD_NONE,
                    SDL_Scancode place = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.timestamp = SDL_GetTicks();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = place != SDL_SCANCODE_UNKNOWN ? place : SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    AddEvent(event);
}

// Typed text, UTF-8.
inline void PushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    AddEvent(event);
}

// A drop of files (OS paths) on a window, as the display drops them one by one.
inline void PushDrop(HWND window, const std::vector<std::string>& osPaths) {
    const std::uint32_t id = platform::GetDisplayWindowId(window);
    SDL_Event event{};
    event.type = SDL_DROPBEGIN;
    event.drop.windowID = id;
    AddEvent(event);
    for (const std::string& path : osPaths) {
        event = {};
        event.type = SDL_DROPFILE;
        event.drop.file = SDL_strdup(path.c_str()); // the taker frees it
        event.drop.windowID = id;
        AddEvent(event);
    }
    event = {};
    event.type = SDL_DROPCOMPLETE;
    event.drop.windowID = id;
    AddEvent(event);
}

// Takes and dispatches every message that is waiting, the display's events first.
inline void DispatchWaiting() {
    MSG msg;
    while (platform::PeekMessage(msg))
        platform::DispatchMessage(msg);
}

// Takes the display's events for a while, as the program's loop would.
inline void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        DispatchWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A key pressed and released with the modifiers held around it, each step
// dispatched, so that the key state follows the display's events as they are taken.
inline void PressKey(SDL_Keycode key, std::initializer_list<SDL_Keycode> held = {}) {
    for (SDL_Keycode modifier : held)
        PushKey(modifier, true);
    DispatchWaiting();
    PushKey(key, true);
    PushKey(key, false);
    DispatchWaiting();
    for (SDL_Keycode modifier : held)
        PushKey(modifier, false);
    DispatchWaiting();
}
