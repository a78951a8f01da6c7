#include <gtest/gtest.h>

#include "core/text/STextState.h"
#include "core/threads/SThreadMap.h"
#include "core/time/Clock.h"
#include "core/time/Random.h"
#include "platform/Threads.h"

#include "common/LeakSuppressions.h"

// The core's process-wide records, set up as the framework sets them up.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    STextState text;
    SThreadMap threads;
    threads.Register(GetCurrentThreadId());
    text.Init();
    SeedRandom();
    SetClockOrigin();
    return RUN_ALL_TESTS();
}
