#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Copies n bytes without a call: short texts are the rule, and for them the
// call costs more than the copy. Overlapping words cover every length; long
// texts go to the library's copy.
[[gnu::always_inline]] inline void CopyBytes(char* out, const char* in, size_t n) {
    constexpr size_t kWide = 16, kWord = 8, kHalf = 4, kLong = 256;
    if (n > kLong) {
        std::memcpy(out, in, n);
        return;
    }
    auto copy = [&](size_t at, auto word) {
        std::memcpy(&word, in + at, sizeof word);
        std::memcpy(out + at, &word, sizeof word);
    };
    struct WIDE {
        uint64_t low, high;
    };
    if (n >= kWide) {
        for (size_t i = 0; i + kWide < n; i += kWide)
            copy(i, WIDE{});
        copy(n - kWide, WIDE{});
    } else if (n >= kWord) {
        copy(0, uint64_t{});
        copy(n - kWord, uint64_t{});
    } else if (n >= kHalf) {
        copy(0, uint32_t{});
        copy(n - kHalf, uint32_t{});
    } else if (n > 0) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
}
