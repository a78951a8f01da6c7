#include <gtest/gtest.h>

#include <stdlib.h>

#include "common/LeakSuppressions.h"
#include "graph/RegisterGraphControls.h"
#include "gui/RegisterToolkit.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    RegisterToolkit();
    // As the program does: the main layout holds diagram controls.
    RegisterGraphControls();
    // The framework opens the sound output; the dummy driver plays it silently.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Windows live in memory unless a display is chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    return RUN_ALL_TESTS();
}
