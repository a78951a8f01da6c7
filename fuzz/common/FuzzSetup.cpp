// The process state that core code reads, set up once before the first input,
// as the framework's start-up does.

#include <cstdint>

#include "core/desktop/SWnd.h"
#include "core/system/SAPPSTATE.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AppState = new SAPPSTATE;
    AppState->arguments.assign(*argv, *argv + *argc);
    InitAppState();
    SWnd::RegisterWindowClass();
    return 0;
}
