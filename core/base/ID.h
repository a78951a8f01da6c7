#pragma once
#include <compare>
#include <cstdint>
#include <functional>

// The identifier of list rows, tree items, graph boxes and controls. Real items
// are above 30 and never 31 (the root); 0 means none.
struct ID {
    uint32_t value = 0;

    ID() = default;
    constexpr explicit ID(uint32_t v) : value(v) {}

    ID& Assign(const ID& source) {
        value = source.value;
        return *this;
    }

    friend constexpr auto operator<=>(ID, ID) = default;
};

// Hashed as its 32-bit value.
template <> struct std::hash<ID> {
    size_t operator()(ID id) const noexcept { return std::hash<uint32_t>{}(id.value); }
};
