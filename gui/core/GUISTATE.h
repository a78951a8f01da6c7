#pragma once
#include <atomic>
#include <cstdint>

#include "core/threads/CRITICAL_LOCK.h"
#include "gui/core/Forward.h"

// What the framework's windows share while it runs: the control with the keyboard
// focus in the whole process (read from any thread, so behind its lock), the
// serial number the next control takes and whether controls draw a focus mark.
struct GUISTATE {
    GUISTATE() = default;
    GUISTATE(const GUISTATE&) = delete;
    GUISTATE& operator=(const GUISTATE&) = delete;

    CRITICAL_LOCK lock;
    SGuiBase* focusControl = nullptr;
    // Controls are also made on workers (a view of the build reads graphs there).
    std::atomic<uint32_t> controlSerial = 0;
    bool focusMarks = false;
};
