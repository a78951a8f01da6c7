#include <gtest/gtest.h>

#include <stdlib.h>

#include "common/LeakSuppressions.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The framework opens the sound output; the dummy driver plays it silently.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return RUN_ALL_TESTS();
}
