#pragma once
#include "platform/Input.h"
#include "platform/MessageLoop.h"

// The loops that follow the mouse while a button is held poll the state the
// platform keeps; each pass waits this many milliseconds at most for input.
constexpr int kMouseLoopWait = 10;

inline bool IsLeftButtonHeld() {
    return platform::GetAsyncKeyState(VK_LBUTTON) < 0;
}

// Takes the input that has arrived, waiting for it up to one pass's time.
inline void WaitForMouseInput() {
    platform::WaitForInput(kMouseLoopWait);
}

// Drops the input that has arrived: what it asked is taken from the polled state.
inline void DropQueuedInput() {
    MSG dropped;
    while (platform::PeekMessage(dropped, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
    }
}
