#pragma once
#include "graphics/SComputeResource.h"

// The output buffer of a job, written by its shader.
class SComputeUAV : public SComputeResource {
public:
    // Releases the old buffers; false without a compute device.
    bool Create(SComputeDevice* device);
};
