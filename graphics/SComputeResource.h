#pragma once
#include <cstdint>

#include "graphics/Forward.h"

// A fixed-size buffer of a compute device: input (shader resource), output
// (unordered access) or read-back. Without a compute device no buffer is made
// and every operation answers false.
class SComputeResource {
public:
    SComputeResource() = default;
    virtual ~SComputeResource();
    SComputeResource(const SComputeResource&) = delete;
    SComputeResource& operator=(const SComputeResource&) = delete;

    // Copies size bytes into the buffer on the list.
    bool Upload(SComputeList* list, const void* data, int size);
    // Clears the buffer to zero with the device's built-in shader.
    bool DispatchBuiltin(SComputeList* list);
    // Releases the buffers, taking their sizes off the device's budget, and
    // clears every field.
    void Release();

    int kind = 0; // 1 constant, 2 shader resource, 3 unordered access, 20 read-back
    SComputeDevice* device = nullptr;
    int size = 0;
    int count = 0;
    int stride = 0;
    int resourceState = 0;
};
