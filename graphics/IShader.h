#pragma once
#include <cstdint>
#include <memory>

#include "core/geometry/MATRIX3X2F.h"
#include "graphics/EFFECT_IMAGE.h"
#include "graphics/Forward.h"
#include "graphics/SHADER_CLASS.h"
#include "platform/Forward.h"

// One effect of a class: its constant buffer, set and read by property index,
// its input images, and its formula run over input 0 on the processor.
class IShader {
public:
    // The results of SetValue and GetValue.
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kInvalidArg = int32_t(0x80070057);
    static constexpr int32_t kInsufficientBuffer = int32_t(0x8007007A);

    // With the class's defaults and no inputs.
    explicit IShader(const SHADER_CLASS& shaderClass);
    virtual ~IShader();
    IShader(const IShader&) = delete;
    IShader& operator=(const IShader&) = delete;

    // Properties. A value must have exactly the property's size; an index past
    // the class's properties or another size is kInvalidArg, the value kept.
    int32_t SetValue(int index, const void* data, int size);
    // actualSize, when given, receives the property's size first; a buffer
    // smaller than the property is kInsufficientBuffer. Without a buffer only
    // the size is told.
    int32_t GetValue(int index, void* data, int size, int* actualSize) const;
    template <class T> int32_t SetValue(int index, const T& value) {
        return SetValue(index, &value, int(sizeof value));
    }

    // Inputs, each shared with whoever made it; null leaves the input empty,
    // which reads transparent black. Indexes past the class's inputs are
    // ignored.
    void SetInput(int index, std::shared_ptr<const EFFECT_IMAGE> image);
    // The surface's pixels as effects read them; none without a bitmap.
    void SetInput(int index, SSurface* surface);
    const EFFECT_IMAGE* GetInput(int index) const;
    int GetInputCount() const { return m_class.inputCount; }

    // Runs the formula over input 0 into the output, premultiplied, at input 0's
    // size; scene maps input 0's pixels to the scene. Null without input 0.
    std::shared_ptr<const EFFECT_IMAGE> Render(const MATRIX3X2F& scene);
    // An output in the bitmap the effect keeps for drawing; null when no bitmap
    // can be had at its size.
    const platform::Bitmap* ToBitmap(const EFFECT_IMAGE& output);

    const SHADER_CLASS& GetClass() const { return m_class; }
    const uint8_t* GetConstants() const { return m_constants; }

private:
    static constexpr int kMaxInputs = 2;

    const SHADER_CLASS& m_class;
    uint8_t m_constants[SHADER_CLASS::kMaxConstants] = {};
    std::shared_ptr<const EFFECT_IMAGE> m_inputs[kMaxInputs];
    // Kept from draw to draw, so their memory is had once.
    std::shared_ptr<EFFECT_IMAGE> m_output;
    std::unique_ptr<platform::Bitmap> m_bitmap;
};
