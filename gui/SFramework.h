#pragma once
#include <cstdint>
#include <memory>

#include "gui/Forward.h"

// The framework's lifetime. The constructor makes the application record and starts the
// framework; the destructor shuts it down and frees the record, on every exit path. The
// program's entry holds the one instance.
class SFramework {
public:
    SFramework(int argc, char** argv, float defaultFontSize);
    ~SFramework();
    SFramework(const SFramework&) = delete;
    SFramework& operator=(const SFramework&) = delete;

    // Shuts the framework down ahead of the destructor; the record stays until then.
    void Shutdown();

private:
    std::unique_ptr<SAPPSTATE> m_state;
    bool m_running = false;
};

// The start-up and shutdown steps, in the framework's order, on the current record.
void InitFrameworkWindows();
void ShutdownFrameworkWindows();

// The identifier the next control takes.
extern uint32_t GuiControlSerial;
// Whether controls draw a focus mark.
extern bool GuiFocusMarks;
