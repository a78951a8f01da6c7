#include <gtest/gtest.h>

#include <stdlib.h>

#include "common/LeakSuppressions.h"
#include "graphics/SGpuApp.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Views are made in code; none opens a window or a sound output.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    // The device the views draw and render with, as the framework makes it.
    SGpuApp gpu;
    gpu.CreateDevice();
    return RUN_ALL_TESTS();
}
