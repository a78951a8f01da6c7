#include "graphics/SComputeList.h"

SComputeList::~SComputeList() {
    Release();
}

// No compute device exists: nothing is ever recorded, submitted or bound.
bool SComputeList::Execute() {
    return false;
}

void SComputeList::Wait() {}

int SComputeList::TransitionResource(SComputeResource*, int) {
    return 0;
}

void SComputeList::BindResource(SComputeResource*) {}

void SComputeList::Dispatch(int, int) {}

void SComputeList::Release() {
    device = nullptr;
    fenceValue = 0;
    recording = false;
    currentShader = nullptr;
    nextParameter = -1;
}
