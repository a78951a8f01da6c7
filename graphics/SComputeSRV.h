#pragma once
#include "graphics/SComputeResource.h"

// The input buffer of a job, filled through an upload buffer.
class SComputeSRV : public SComputeResource {
public:
    // Releases the old buffers; false without a compute device.
    bool Create(SComputeDevice* device);
};
