#include "core/geometry/Color.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two characters read as "%x" reads them: a second character that is not a
// digit ends the number after the first.
uint32_t ReadHexPair(const char* pair) {
    int high = HexDigit(pair[0]);
    if (high < 0) return 0;
    int low = HexDigit(pair[1]);
    return uint32_t(low < 0 ? high : high * 16 + low);
}

// Reads count pairs into the bytes from the lowest up; 0 for any other length.
uint32_t ReadHexColor(const char* text, int count) {
    if (!text || strlen(text) != size_t(count) * 2) return 0;
    uint32_t color = 0;
    for (int i = 0; i < count; i++)
        color |= ReadHexPair(text + 2 * i) << (8 * i);
    return color;
}

struct PACKED {
    float hue; // degrees, 0-359
    float mid; // saturation, 0-1
    float low; // lightness or value, 0-1
    int lowByte;
};

PACKED Unpack(uint32_t packed) {
    uint32_t hue = std::min<uint32_t>(packed >> 16, 359);
    int lowByte = int(packed & 0xFF);
    return {float(hue), float((packed >> 8) & 0xFF) / 255.0f, float(lowByte) / 255.0f, lowByte};
}

uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red | green << 8 | blue << 16;
}

// A channel of 0-1 as a byte, truncated and clamped.
uint32_t TruncatedByte(float channel) {
    return uint32_t(std::clamp(int(channel * 255.0f), 0, 255));
}

// A channel of 0-1 as a byte, rounded half up; out-of-range values wrap.
uint32_t RoundedByte(float channel) {
    return uint32_t(int(std::floor(channel * 255.0f + 0.5f))) & 0xFF;
}

struct RGBF {
    float red, green, blue;
};

// The channels before the value offset, by the hue's sixth of the circle.
RGBF HueSector(float sector, float chroma, float x) {
    if (sector < 1) return {chroma, x, 0};
    if (sector < 2) return {x, chroma, 0};
    if (sector < 3) return {0, chroma, x};
    if (sector < 4) return {0, x, chroma};
    if (sector < 5) return {x, 0, chroma};
    return {chroma, 0, x};
}

} // namespace

SString ColorToHexRGB(uint32_t color) {
    SString text;
    text.Format("%.2x%.2x%.2x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text.MakeUpper();
}

SString ColorToHexRGBA(uint32_t color) {
    SString text;
    text.Format("%.2x%.2x%.2x%.2x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF,
                color >> 24);
    return text.MakeUpper();
}

uint32_t HexRGBToColor(const char* text) {
    return ReadHexColor(text, 3);
}

uint32_t HexRGBAToColor(const char* text) {
    return ReadHexColor(text, 4);
}

float HueToChannel(float p, float q, float t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (6 * t < 1) return p + (q - p) * 6 * t;
    if (2 * t < 1) return q;
    if (3 * t < 2) return p + (q - p) * (2.0f / 3.0f - t) * 6;
    return p;
}

uint32_t HslToColor(uint32_t hsl) {
    PACKED c = Unpack(hsl);
    float s = c.mid, l = c.low, h = c.hue / 360.0f;
    if (std::fabs(s) < 1e-7f) {
        uint32_t grey = uint32_t(c.lowByte);
        return Rgb(grey, grey, grey);
    }
    float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
    float p = 2 * l - q;
    return Rgb(TruncatedByte(HueToChannel(p, q, h + 1.0f / 3.0f)),
               TruncatedByte(HueToChannel(p, q, h)),
               TruncatedByte(HueToChannel(p, q, h - 1.0f / 3.0f)));
}

uint32_t HsvToColor(uint32_t hsv) {
    PACKED c = Unpack(hsv);
    float sector = c.hue / 60.0f;
    float v = c.low;
    float chroma = c.mid * v;
    float x = chroma * (1 - std::fabs(std::fmod(sector, 2.0f) - 1));
    float m = v - chroma;
    RGBF rgb = HueSector(sector, chroma, x);
    return Rgb(RoundedByte(rgb.red + m), RoundedByte(rgb.green + m), RoundedByte(rgb.blue + m));
}

int ColorToGray(uint32_t color) {
    double gray =
        0.2126 * (color & 0xFF) + 0.7152 * ((color >> 8) & 0xFF) + 0.0722 * ((color >> 16) & 0xFF);
    return std::clamp(int(std::floor(gray + 0.5)), 0, 255);
}
