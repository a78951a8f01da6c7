#include <gtest/gtest.h>

#include "core/system/SAPPSTATE.h"

#include "common/LeakSuppressions.h"

// Core code reads the application state, so it is set up as the framework does.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    AppState = new SAPPSTATE;
    AppState->arguments.assign(argv, argv + argc);
    InitAppState();
    int result = RUN_ALL_TESTS();
    ShutdownAppState();
    delete AppState;
    return result;
}
