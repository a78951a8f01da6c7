#pragma once

// Four floats: a colour's red, green, blue and alpha from 0 to 1, or a vector
// property of an effect. The arithmetic works on each component alone.
struct FLOAT4 {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    FLOAT4 operator+(const FLOAT4& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    FLOAT4 operator-(const FLOAT4& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    FLOAT4 operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    FLOAT4& operator+=(const FLOAT4& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
};
