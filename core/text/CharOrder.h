#pragma once
#include <array>

// The system's text order, as ranks of bytes. CharOrder is case-sensitive:
// punctuation, then digits, capitals and small letters, then bytes 127-255 in
// code order. CharOrderNoCase gives the small letters a-z the ranks of A-Z.
extern const std::array<unsigned char, 256> CharOrder;
extern const std::array<unsigned char, 256> CharOrderNoCase;

// Whether the first n bytes of both texts have the same ranks in the order.
inline bool SameRanks(const char* a, const char* b, int n,
                      const std::array<unsigned char, 256>& order) {
    for (int i = 0; i < n; i++)
        if (order[static_cast<unsigned char>(a[i])] != order[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}
