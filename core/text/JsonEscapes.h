#pragma once
#include <array>

// The letter written after a backslash for each byte that JSON text escapes, else 0.
inline constexpr std::array<char, 256> kJsonEscapes = [] {
    std::array<char, 256> table{};
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();
