/*
 * Create empties the read-back buffer, and both calls answer false.
 */
#include "graphics/SComputeResult.h"

bool SComputeResult::Create(SComputeDevice*, int, int) {
    Release();
    mapped = nullptr;
    return false;
}

bool SComputeResult::ReadBack(SComputeList*, SComputeUAV*) {
    return false;
}
