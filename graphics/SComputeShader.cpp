#include "graphics/SComputeShader.h"

SComputeShader::~SComputeShader() {
    Release();
}

bool SComputeShader::Create(SComputeShader* shader, SComputeDevice*, SStream*) {
    // No compute device exists to make a root signature and a pipeline on.
    if (shader) shader->Release();
    return false;
}

void SComputeShader::Release() {
    kinds.clear();
    device = nullptr;
    groupX = groupY = groupZ = 0;
}
