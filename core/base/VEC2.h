#pragma once
#include <compare>

// An integer point or offset.
struct VEC2 {
    int x = 0;
    int y = 0;

    bool operator==(const VEC2&) const = default;
    auto operator<=>(const VEC2&) const = default;
};
