#pragma once
#include "core/desktop/SWnd.h"
#include "core/desktop/SWndMap.h"
#include "core/media/SAudioOutput.h"
#include "core/text/STextState.h"
#include "core/threads/SThreadMap.h"
#include "core/time/Clock.h"
#include "core/time/Random.h"
#include "platform/Threads.h"

// The core's process-wide records, made and started as the framework makes them, for programs
// that run core code without the framework.
struct CoreRecords {
    CoreRecords() {
        threads.Register(GetCurrentThreadId());
        text.Init();
        SeedRandom();
        SetClockOrigin();
        SWnd::RegisterWindowClass();
    }
    ~CoreRecords() { SWnd::UnregisterWindowClass(); }
    CoreRecords(const CoreRecords&) = delete;
    CoreRecords& operator=(const CoreRecords&) = delete;

    STextState text;
    SThreadMap threads;
    SWndMap messageWindows;
    SAudioOutput audio;
};
