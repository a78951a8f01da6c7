#include <gtest/gtest.h>

#include <stdlib.h>

#include "common/CoreRecords.h"
#include "common/LeakSuppressions.h"
#include "graphics/SGpuApp.h"

// The core's records and the graphics device, as the framework makes them.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    CoreRecords records;
    SGpuApp gpu;
    gpu.CreateDevice();
    return RUN_ALL_TESTS();
}
