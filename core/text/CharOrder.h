#pragma once
#include <array>

// The system's text order, as ranks of bytes. CharOrder is case-sensitive:
// punctuation, then digits, capitals and small letters, then bytes 127-255 in
// code order. CharOrderNoCase gives the small letters a-z the ranks of A-Z.
extern const std::array<unsigned char, 256> CharOrder;
extern const std::array<unsigned char, 256> CharOrderNoCase;
