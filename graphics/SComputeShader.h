#pragma once
#include <vector>

#include "core/io/Forward.h"
#include "graphics/Forward.h"

// A compiled compute shader of a compute device, with its root-parameter kinds
// and thread-group sizes. Without a compute device no shader is ever made.
class SComputeShader {
public:
    SComputeShader() = default;
    virtual ~SComputeShader();
    SComputeShader(const SComputeShader&) = delete;
    SComputeShader& operator=(const SComputeShader&) = delete;

    // Reads the shader from the stream at its position; false, holding nothing,
    // without a compute device.
    static bool Create(SComputeShader* shader, SComputeDevice* device, SStream* stream);
    // Forgets the device, the kinds and the group sizes.
    void Release();

    SComputeDevice* device = nullptr;
    std::vector<int> kinds;
    int groupX = 0;
    int groupY = 0;
    int groupZ = 0;
};
