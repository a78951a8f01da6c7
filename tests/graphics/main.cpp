#include <gtest/gtest.h>

#include "core/desktop/SWnd.h"
#include "core/desktop/SWndMap.h"
#include "core/media/SAudioOutput.h"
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
    SWndMap messageWindows;
    SAudioOutput audio;
    threads.Register(GetCurrentThreadId());
    text.Init();
    SeedRandom();
    SetClockOrigin();
    SWnd::RegisterWindowClass();
    int result = RUN_ALL_TESTS();
    SWnd::UnregisterWindowClass();
    return result;
}
