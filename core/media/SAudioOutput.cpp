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
    m_device = std::move(device);
    return true;
}

std::unique_ptr<platform::AudioDevice>
SAudioOutput::ReplaceDevice(std::unique_ptr<platform::AudioDevice> device) {
    std::swap(device, m_device);
    return device;
}
