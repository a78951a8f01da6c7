#pragma once
#include <memory>

#include "platform/AudioDevice.h"

// The process's sound output, on which SAudio plays; the framework opens it at start-up and
// owns the one instance, current from its construction to its destruction.
class SAudioOutput {
public:
    SAudioOutput();
    ~SAudioOutput();
    SAudioOutput(const SAudioOutput&) = delete;
    SAudioOutput& operator=(const SAudioOutput&) = delete;

    // Opens the machine's sound output; a machine without one holds none and plays silently.
    bool Open();
    void Close() { m_device.reset(); }

    platform::AudioDevice* GetDevice() const { return m_device.get(); }
    // Puts another device in place and hands back the one held.
    std::unique_ptr<platform::AudioDevice>
    ReplaceDevice(std::unique_ptr<platform::AudioDevice> device);

private:
    std::unique_ptr<platform::AudioDevice> m_device;
};

// The current sound output; null before the framework starts.
extern SAudioOutput* AudioOutput;
