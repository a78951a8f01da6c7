#pragma once
#include <cstdint>
#include <memory>

#include "graphics/Forward.h"

// The compute device of the GPU jobs: a device with a compute queue, one
// built-in shader that clears buffers, and the running total of the bytes held
// in its buffers. This system has no compute device: Create answers false and
// the device holds nothing, so every job runs on the processor.
class SComputeDevice {
public:
    SComputeDevice();
    virtual ~SComputeDevice();
    SComputeDevice(const SComputeDevice&) = delete;
    SComputeDevice& operator=(const SComputeDevice&) = delete;

    // Releases what the device held, then makes the device, its queue and its
    // built-in shader; false, holding nothing, when any of them cannot be had.
    bool Create();
    // Destroys the built-in shader, releases the queue and the device, and sets
    // the budget to 0.
    void Release();
    bool HasDevice() const { return false; }

    // Bytes held in the device's buffers; nothing is refused for it.
    int64_t budget = 0;
    std::unique_ptr<SComputeShader> builtin;
};
