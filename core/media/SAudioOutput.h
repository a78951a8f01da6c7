#pragma once
#include <memory>
#include <mutex>

#include "platform/AudioDevice.h"

// The process's sound output, on which SAudio plays; the framework owns the one instance,
// current from its construction to its destruction, and has it opened when the first sound
// plays, so a program that plays none never touches the sound system.
class SAudioOutput {
public:
    SAudioOutput();
    ~SAudioOutput();
    SAudioOutput(const SAudioOutput&) = delete;
    SAudioOutput& operator=(const SAudioOutput&) = delete;

    // Opens the machine's sound output; a machine without one holds none and plays silently.
    bool Open();
    // The device is opened by the first UseDevice, once: a failure is not tried again.
    void OpenWhenUsed();
    // Closes the device and forgets an open still waiting for use.
    void Close();

    platform::AudioDevice* GetDevice() const { return m_device.get(); }
    // The device held, opened first when that waits for use; null when there is none.
    platform::AudioDevice* UseDevice();
    // Puts another device in place and hands back the one held.
    std::unique_ptr<platform::AudioDevice>
    ReplaceDevice(std::unique_ptr<platform::AudioDevice> device);

private:
    std::mutex m_lock; // sounds ask for the device on threads of their own
    std::unique_ptr<platform::AudioDevice> m_device;
    bool m_openWhenUsed = false;
};

// The current sound output; null before the framework starts.
extern SAudioOutput* AudioOutput;
