#pragma once
#include "graphics/SComputeResource.h"

// A read-back buffer: an output buffer copied where the processor can read it.
class SComputeResult : public SComputeResource {
public:
    // count elements of stride bytes; false without a compute device.
    bool Create(SComputeDevice* device, int count, int stride);
    // Copies the output buffer in on the list; false without a device.
    bool ReadBack(SComputeList* list, SComputeUAV* source);

    // The buffer's bytes while the caller has them mapped.
    void* mapped = nullptr;
};
