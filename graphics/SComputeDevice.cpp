#include "graphics/SComputeDevice.h"

#include "graphics/SComputeShader.h"

SComputeDevice::SComputeDevice() = default;

SComputeDevice::~SComputeDevice() {
    Release();
}

bool SComputeDevice::Create() {
    Release();
    // No compute device exists here; the jobs fall back to the processor.
    return false;
}

void SComputeDevice::Release() {
    builtin.reset();
    budget = 0;
}
