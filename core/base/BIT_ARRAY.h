#pragma once
#include <cstdint>
#include <vector>

// A growable set of small non-negative integers: bit n is bit n % 8 of byte n / 8,
// bit 0 the least significant.
class BIT_ARRAY {
public:
    // Grows the buffer with zero bytes as far as bit n needs; a negative n does nothing.
    void Set(int n);
    // Frees the buffer; answers 0.
    int Clear();

    // Null when empty.
    const std::uint8_t* GetBytes() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    int GetCount() const { return int(m_bytes.size()); }

private:
    std::vector<std::uint8_t> m_bytes;
};
