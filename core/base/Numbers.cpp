/*
 * Small integer helpers that hold no state and report unusable input through their return value,
 * not by throwing.
 */
#include "core/base/Numbers.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int kMaxDimensions = 8;

int FitPowerOfTwo(int x, int maximum) {
    if (x > maximum) return maximum;
    if (x <= 0) return 1;
    // Above 2^30 the next power is 2^31, too large for int, hence the 64-bit comparison below.
    uint32_t size = std::bit_ceil(uint32_t(x));
    return int64_t(size) <= maximum ? int(size) : 0;
}

} // namespace

int Clamp(int v, int low, int high) {
    if (v < low) return low;
    if (v > high) return high;
    return v;
}

int ClampPositive(int v) {
    return v >= 0 ? v : 0;
}

int InRangeOr(int v, int low, int high, int fallback) {
    return low <= v && v <= high ? v : fallback;
}

float InRangeOrF(float v, float low, float high, float fallback) {
    return low <= v && v <= high ? v : fallback;
}

int GetSingleBitIndex(uint32_t value) {
    // Bit 0 alone and an invalid value both give 0: 1 and 6 are indistinguishable here.
    return std::has_single_bit(value) ? std::countr_zero(value) : 0;
}

int GetFlatIndex(int n, std::span<const int> values) {
    if (n < 1 || n > kMaxDimensions || values.size() != size_t(2 * n - 1)) return -1;
    std::span<const int> sizes = values.first(size_t(n - 1));
    std::span<const int> coordinates = values.last(size_t(n));
    int64_t index = 0;
    int64_t stride = 1;
    // Runs from the last dimension, whose stride is 1. With n = 3, sizes 4, 5 and coordinates 1,
    // 2, 3: 3 + 2 * 5 + 1 * 20 = 33. Coordinates are not checked against sizes.
    for (int i = n - 1; i >= 0; i--) {
        index += coordinates[size_t(i)] * stride;
        if (i > 0) stride *= sizes[size_t(i - 1)];
    }
    return int(index);
}

int GetPowerOfTwoSize(int a, int b, int maximum) {
    return std::max(FitPowerOfTwo(a, maximum), FitPowerOfTwo(b, maximum));
}
