#pragma once
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "common/PushEvents.h"
#include "platform/Focus.h"

// Input for a modal loop that polls the pointer: each step pushes its events
// once the loop has taken the ones before, and a while after, so that a loaded
// machine skips no pass. The press runs on this thread; the steps on another.
class LoopInput {
public:
    using STEP = std::function<void()>;
    static constexpr int kPaceMilliseconds = 40;
    static constexpr auto kTakeLimit = std::chrono::seconds(10);

    static void AwaitTakenInput() {
        const auto giveUp = std::chrono::steady_clock::now() + kTakeLimit;
        while (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(kPaceMilliseconds));
    }

    // Waits until a window other than the known ones has the keyboard focus, as
    // the box a press opens takes it, and the input before was taken; false when
    // none took it in time.
    static bool AwaitNewFocus(const std::vector<HWND>& known) {
        const auto giveUp = std::chrono::steady_clock::now() + kTakeLimit;
        for (;;) {
            const HWND focus = platform::GetFocus();
            if (focus && std::find(known.begin(), known.end(), focus) == known.end()) break;
            if (std::chrono::steady_clock::now() >= giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        AwaitTakenInput();
        return true;
    }

    // Pushes the press and dispatches it (a box runs inside) while the answer
    // follows once the box has the focus, as a person types once it shows; the
    // answer comes without a box too, after a while, to be seen going elsewhere.
    // False when no box took the focus.
    static bool Answer(const STEP& press, const std::vector<HWND>& known, const STEP& answer) {
        press();
        bool focused = false;
        std::thread person([&] {
            focused = AwaitNewFocus(known);
            answer();
        });
        DispatchWaiting();
        person.join();
        DispatchWaiting();
        return focused;
    }

    // Pushes the press, dispatches it (the loop runs inside) while the steps
    // follow, and dispatches what is left.
    static void Run(const STEP& press, std::vector<STEP> steps) {
        press();
        std::thread stepper([steps = std::move(steps)] {
            for (const STEP& step : steps) {
                AwaitTakenInput();
                step();
            }
        });
        DispatchWaiting();
        stepper.join();
        DispatchWaiting();
    }
};
