#pragma once
#include <cstdint>
#include <memory>

#include "core/threads/CRITICAL_LOCK.h"
#include "gui/core/Forward.h"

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
// Guards the focused control; ready before the framework starts.
extern CRITICAL_LOCK GuiLock;
// The control with the keyboard focus, in the whole process; null for none.
extern SGuiBase* GuiFocusControl;

// Modifier bits of GetKeyModifiers.
constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierCtrl = 0x2; // only while Alt is up
constexpr uint32_t kModifierAlt = 0x4;
// The modifier keys held now.
uint32_t GetKeyModifiers();
