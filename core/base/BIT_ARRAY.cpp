/*
 * Set grows the vector on demand: bit 10 needs two bytes and puts 0x04 in the second.
 */
#include "core/base/BIT_ARRAY.h"

#include <cstddef>

void BIT_ARRAY::Set(int n) {
    if (n < 0) return;
    std::size_t index = std::size_t(n) / 8;
    if (index >= m_bytes.size()) m_bytes.resize(index + 1, 0);
    m_bytes[index] |= std::uint8_t(1u << (n % 8));
}

int BIT_ARRAY::Clear() {
    m_bytes = {};
    return 0;
}
