#pragma once
#include <compare>

// A point or direction in three dimensions.
struct VEC3F {
    float x = 0;
    float y = 0;
    float z = 0;

    bool operator==(const VEC3F&) const = default;
    auto operator<=>(const VEC3F&) const = default;
};
