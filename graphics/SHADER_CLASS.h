#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One property of an effect class: its name and type as the registration names
// them, and where its bytes lie in the class's constant buffer.
struct SHADER_PROPERTY {
    const char* name = nullptr; // "_opacity"
    const char* type = nullptr; // "float", "int32", "vector3" or "vector4"
    int offset = 0;
    int size = 0; // 4, 12 or 16
};

// An effect class: its number (the last byte of its class id), its inputs, its
// properties in index order and the bytes of the constant buffer it uploads,
// with their defaults.
struct SHADER_CLASS {
    static constexpr int kMaxConstants = 48;

    int number = 0;
    const char* name = nullptr; // "IShaderBCS"
    int inputCount = 1;
    std::vector<SHADER_PROPERTY> properties;
    int uploadSize = 0;
    uint8_t defaults[kMaxConstants] = {};
};

// The class of an effect number; null for 9, the chain container and any
// other number.
const SHADER_CLASS* FindShaderClass(int number);

// The registration text of a class: its inputs img0, img1 ... and its
// properties, as one UTF-16 string without line breaks.
std::u16string BuildEffectXml(int propertyCount, const SHADER_PROPERTY* properties, int inputCount);
