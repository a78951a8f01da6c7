#include "core/media/SAudioOutput.h"

SAudioOutput* AudioOutput = nullptr;

SAudioOutput::SAudioOutput() {
    AudioOutput = this;
}

SAudioOutput::~SAudioOutput() {
    if (AudioOutput == this) AudioOutput = nullptr;
}

bool SAudioOutput::Open() {
    auto device = std::make_unique<platform::AudioDevice>();
    if (!device->Open()) return false;
    std::lock_guard guard(m_lock);
    m_device = std::move(device);
    m_openWhenUsed = false;
    return true;
}

void SAudioOutput::OpenWhenUsed() {
    std::lock_guard guard(m_lock);
    m_openWhenUsed = !m_device;
}

void SAudioOutput::Close() {
    std::lock_guard guard(m_lock);
    m_device.reset();
    m_openWhenUsed = false;
}

platform::AudioDevice* SAudioOutput::UseDevice() {
    std::lock_guard guard(m_lock);
    if (m_openWhenUsed) {
        m_openWhenUsed = false;
        auto device = std::make_unique<platform::AudioDevice>();
        if (device->Open()) m_device = std::move(device);
    }
    return m_device.get();
}

std::unique_ptr<platform::AudioDevice>
SAudioOutput::ReplaceDevice(std::unique_ptr<platform::AudioDevice> device) {
    std::lock_guard guard(m_lock);
    std::swap(device, m_device);
    return device;
}
