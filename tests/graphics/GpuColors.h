#pragma once
#include <cstdint>

// Colours as the drawing calls take them, red in the low byte; alpha is the top byte
// where a call reads it.
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
