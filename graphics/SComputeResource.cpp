#include "graphics/SComputeResource.h"

SComputeResource::~SComputeResource() {
    Release();
}

// No compute device exists to hold a buffer.
bool SComputeResource::Upload(SComputeList*, const void*, int) {
    return false;
}

bool SComputeResource::DispatchBuiltin(SComputeList*) {
    return false;
}

void SComputeResource::Release() {
    kind = 0;
    device = nullptr;
    size = count = stride = 0;
    resourceState = 0;
}
