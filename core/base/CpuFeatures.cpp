/*
 * The x86-64 queries share one record, filled by whichever is called first; other processors get
 * constant answers.
 */
#include "core/base/CpuFeatures.h"

#if defined(__x86_64__)

namespace {

struct Features {
    bool avx2 = false;
    bool carrylessMultiply = false;

    Features() {
        __builtin_cpu_init();
        avx2 = __builtin_cpu_supports("avx2");
        // Both must be present, so callers need no separate SSE 4.1 test.
        carrylessMultiply = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }
};

const Features& GetFeatures() {
    // Initialization of a local static is thread-safe, so concurrent first calls probe once.
    static const Features features;
    return features;
}

} // namespace

bool CpuHasAvx2() {
    return GetFeatures().avx2;
}

bool CpuHasCarrylessMultiply() {
    return GetFeatures().carrylessMultiply;
}

#else

bool CpuHasAvx2() {
    return false;
}

bool CpuHasCarrylessMultiply() {
    return false;
}

#endif
