#pragma once
#include <stdlib.h>

#include "gui/RegisterToolkit.h"
#include "gui/core/SFramework.h"

// The framework on the offscreen display, as the test programs run it; started
// at the first call and kept for the whole run.
struct FuzzFramework {
    FuzzFramework() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RegisterToolkit();
    }
    char program[13] = "VarnokStudio";
    char* argv[1] = {program};
    SFramework framework{1, argv, 12.0f};
};

inline FuzzFramework& StartFuzzFramework() {
    static FuzzFramework* started = new FuzzFramework;
    return *started;
}
