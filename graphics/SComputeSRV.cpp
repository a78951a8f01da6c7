/*
 * Create empties the input buffer and then answers false.
 */
#include "graphics/SComputeSRV.h"

bool SComputeSRV::Create(SComputeDevice*) {
    Release();
    return false;
}
