/*
 * Create empties the output buffer and then answers false.
 */
#include "graphics/SComputeUAV.h"

bool SComputeUAV::Create(SComputeDevice*) {
    Release();
    return false;
}
