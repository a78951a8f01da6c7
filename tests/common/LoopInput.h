#pragma once
#include <SDL.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "common/PushEvents.h"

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
