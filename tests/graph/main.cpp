#include <gtest/gtest.h>

#include <stdlib.h>

#include "common/LeakSuppressions.h"
#include "graph/RegisterGraphControls.h"
#include "graphics/SGpuApp.h"
#include "gui/RegisterToolkit.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    RegisterToolkit();
    RegisterGraphControls();
    // The framework opens the sound output; the dummy driver plays it silently.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    // The device the views made in code draw and render with, as the framework makes it.
    SGpuApp gpu;
    gpu.CreateDevice();
    return RUN_ALL_TESTS();
}
