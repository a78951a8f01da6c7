#pragma once
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <type_traits>

// v within low and high; low wins when low > high and v < low.
int Clamp(int v, int low, int high);
int ClampPositive(int v);
// v when low <= v <= high, else the fallback.
int InRangeOr(int v, int low, int high, int fallback);
float InRangeOrF(float v, float low, float high, float fallback);

// The float toward zero, held inside the int range; 0 for NaN. Inline: geometry
// runs through it for every item of a scene drawn.
inline int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= float(INT_MAX)) return INT_MAX;
    if (value <= float(INT_MIN)) return INT_MIN;
    return int(value);
}
// The value held inside the int range.
inline int SaturateToInt(int64_t value) {
    return int(std::clamp(value, int64_t(INT_MIN), int64_t(INT_MAX)));
}

// The number (0-31) of the one bit set in value; 0 when not exactly one is set.
int GetSingleBitIndex(uint32_t value);

// The row-major index into a table of n dimensions (1 to 8): values holds the
// sizes of the dimensions after the first, then the n coordinates. -1 for any
// other n or a count of values that does not match it.
int GetFlatIndex(int n, std::span<const int> values);
template <class... Ints>
requires(std::is_integral_v<Ints>&&...) int GetFlatIndex(int n, Ints... values) {
    const std::array<int, sizeof...(Ints)> list = {int(values)...};
    return GetFlatIndex(n, std::span<const int>(list));
}

// The texture size that holds both a and b: the larger of each one's power of
// two (itself when it is one, else the next one up), capped at maximum; 0 when
// the next power of two passes the maximum.
int GetPowerOfTwoSize(int a, int b, int maximum);
