#pragma once
#include "graphics/IShader.h"
#include "graphics/SShader.h"

// A property of the shader's effect as the type it is stored in.
template <class T> T Value(const SShader* shader, int index) {
    T value{};
    shader->effect->GetValue(index, &value, int(sizeof value), nullptr);
    return value;
}
