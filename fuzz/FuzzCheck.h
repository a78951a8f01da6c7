#pragma once
#include <cstdio>
#include <cstdlib>

// Ends the run as a crash, which libFuzzer reports with the input, when a
// property every input must keep does not hold.
inline void FuzzCheck(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "Property broken: %s\n", property);
    std::abort();
}
