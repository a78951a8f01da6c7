// Sets effect properties from arbitrary bytes, as a damaged project sets them,
// and runs the effect: every channel stays within 0..1.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/EFFECT_IMAGE.h"
#include "graphics/IShader.h"
#include "graphics/SHADER_CLASS.h"

namespace {

constexpr int kSide = 7;

// Colours from a small generator, alpha in steps of a third.
std::shared_ptr<EFFECT_IMAGE> Picture(int width, int height, uint32_t seed) {
    auto image = std::make_shared<EFFECT_IMAGE>();
    image->Create(width, height);
    for (int i = 0; i < width * height; i++) {
        seed = seed * 1103515245u + 12345u;
        image->pixels[size_t(i)] = {float(seed >> 24) / 255.0f, float(seed >> 16 & 0xFF) / 255.0f,
                                    float(seed >> 8 & 0xFF) / 255.0f, float(i % 4) / 3.0f};
    }
    return image;
}

} // namespace

// The bytes: the effect number, then records of a property index, a size and
// that many value bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const SHADER_CLASS* shaderClass = FindShaderClass(data[0]);
    if (!shaderClass) return 0;
    IShader effect(*shaderClass);
    for (size_t at = 1; at + 2 <= size;) {
        int index = int(int8_t(data[at])), length = data[at + 1];
        at += 2;
        if (length > int(size - at)) length = int(size - at);
        effect.SetValue(index, data + at, length);
        at += size_t(length);
    }
    effect.SetInput(0, Picture(kSide, kSide, 1));
    effect.SetInput(1, Picture(5, 3, 2));
    std::shared_ptr<const EFFECT_IMAGE> output = effect.Render({});
    if (!output || output->width != kSide) __builtin_trap();
    for (int i = 0; i < kSide * kSide; i++) {
        const FLOAT4& c = output->pixels[size_t(i)];
        for (float channel : {c.r, c.g, c.b, c.a})
            if (!(channel >= 0.0f && channel <= 1.0f)) __builtin_trap();
    }
    return 0;
}
