#pragma once
#include <cstdint>

#include "core/text/SString.h"

// Colour values are 0xAABBGGRR: red in the lowest byte. Packed HSL and HSV
// values hold the hue (0-359 degrees; 360 and more count as 359) in bits 16
// and up, the saturation in bits 8-15 and the lightness or value in bits 0-7,
// both 0-255 for 0 to 1.

// Colour text in upper-case hexadecimal: RRGGBB and RRGGBBAA.
SString ColorToHexRGB(uint32_t color);
SString ColorToHexRGBA(uint32_t color);
// 0 unless the text has exactly 6 (or 8) characters; alpha 0 from RRGGBB. A pair
// that does not start with a hexadecimal digit gives 0 for its byte.
uint32_t HexRGBToColor(const char* text);
uint32_t HexRGBAToColor(const char* text);

// Colour models; the results have alpha 0.
uint32_t HslToColor(uint32_t hsl);
float HueToChannel(float p, float q, float t);
uint32_t HsvToColor(uint32_t hsv);
// The luminance, 0-255.
int ColorToGray(uint32_t color);
