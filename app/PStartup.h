#pragma once
#include <cstdint>
#include <memory>

#include "app/Forward.h"
#include "gui/core/Forward.h"

// The start-up context of the editor: the splash, shown on the main thread from
// before the main window is built until the main window is ready and the splash
// has been up at least kMinimumTime. The headless build has none.
class PStartup {
public:
    static constexpr uint32_t kMinimumTime = 2000;

    PStartup();
    ~PStartup();
    PStartup(const PStartup&) = delete;
    PStartup& operator=(const PStartup&) = delete;

    // Notes the start time and shows the splash; false when the splash cannot be
    // made, and start-up goes on without it.
    bool Start();
    // Runs the main thread's waiting messages, so that the splash keeps painting.
    static void Pump();
    // Waits, pumping, until the splash has been up kMinimumTime, then shows the
    // window that follows it, drawn, and destroys the splash: a project opened next
    // loads with a window on the screen.
    void End(SGui& successor);

    uint32_t GetStartTime() const { return m_startTime; }
    bool IsShowing() const { return m_splash != nullptr; }

private:
    std::unique_ptr<PDlgSplash> m_splash;
    uint32_t m_startTime = 0;
};
