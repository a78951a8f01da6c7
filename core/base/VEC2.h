#pragma once
#include <compare>

// An integer point or offset.
struct VEC2 {
    int x = 0;
    int y = 0;

    bool operator==(const VEC2&) const = default;
    auto operator<=>(const VEC2&) const = default;
};

// A point or offset in single precision.
struct VEC2F {
    float x = 0;
    float y = 0;

    bool operator==(const VEC2F&) const = default;
    auto operator<=>(const VEC2F&) const = default;
};
