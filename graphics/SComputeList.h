#pragma once
#include <cstdint>

#include "graphics/Forward.h"

// A command list of a compute device with its fence: a job records a shader,
// its buffers and a dispatch, then executes and waits. Without a compute device
// a list records nothing and every operation answers as a list without one.
class SComputeList {
public:
    SComputeList() = default;
    virtual ~SComputeList();
    SComputeList(const SComputeList&) = delete;
    SComputeList& operator=(const SComputeList&) = delete;

    // Closes and submits the list; false without a device or a current shader.
    bool Execute();
    // Blocks until the device has done the list; nothing without a device.
    void Wait();
    // The state the buffer was in; 0 without a device.
    int TransitionResource(SComputeResource* resource, int state);
    // Binds the buffer to the next root parameter; nothing without a device.
    void BindResource(SComputeResource* resource);
    // Dispatches the current shader over width x height threads.
    void Dispatch(int width, int height);
    // Forgets the device and the shader; nextParameter -1.
    void Release();

    SComputeDevice* device = nullptr;
    uint64_t fenceValue = 0;
    bool recording = false;
    SComputeShader* currentShader = nullptr;
    int nextParameter = -1;
};
