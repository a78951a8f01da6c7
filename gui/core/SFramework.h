#pragma once
#include <cstdint>
#include <memory>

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
// Sets the desktop's scale and remakes the framework's fonts at it: windows, icons
// and layouts made from then on follow. A scale of 0 or less, or not a number, is
// taken as 1.
void SetDpiScale(float scale);

// Modifier bits of GetKeyModifiers.
constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierCtrl = 0x2; // only while Alt is up
constexpr uint32_t kModifierAlt = 0x4;
// The modifier keys held for the message being handled: a key message's own, held
// when the key came, else those held now.
uint32_t GetKeyModifiers();
