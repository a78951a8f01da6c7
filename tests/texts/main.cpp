#include <gtest/gtest.h>

#include <stdlib.h>

#include "common/CoreRecords.h"
#include "common/LeakSuppressions.h"
#include "graphics/SGpuApp.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The core's records, set up as start-up sets them up.
    CoreRecords records;
    // The scenario board is rendered off screen; no window or sound output opens.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    SGpuApp gpu;
    gpu.CreateDevice();
    return RUN_ALL_TESTS();
}
