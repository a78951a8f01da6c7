/*
 * Holds an effect's constants and inputs and runs its formula on them. Values set by property
 * index land at the property's offset in one constant buffer, which Render passes with both inputs
 * to RunEffectShader; ToBitmap then turns an output into pixels for drawing. Output image and
 * bitmap are reused between calls where possible.
 */
#include "graphics/IShader.h"

#include <algorithm>
#include <cstring>

#include "graphics/EffectShaders.h"
#include "graphics/SSurface.h"
#include "platform/Bitmap.h"

// The class is held by reference and must outlive the effect. Its defaults are copied at the full
// buffer size, whatever its properties cover.
IShader::IShader(const SHADER_CLASS& shaderClass) : m_class(shaderClass) {
    std::memcpy(m_constants, shaderClass.defaults, sizeof m_constants);
}

IShader::~IShader() = default;

int32_t IShader::SetValue(int index, const void* data, int size) {
    if (index < 0 || index >= int(m_class.properties.size()) || !data) return kInvalidArg;
    const SHADER_PROPERTY& property = m_class.properties[size_t(index)];
    if (size != property.size) return kInvalidArg;
    std::memcpy(m_constants + property.offset, data, size_t(size));
    return kOk;
}

int32_t IShader::GetValue(int index, void* data, int size, int* actualSize) const {
    if (index < 0 || index >= int(m_class.properties.size())) return kInvalidArg;
    const SHADER_PROPERTY& property = m_class.properties[size_t(index)];
    if (actualSize) *actualSize = property.size;
    // A null buffer or a size of 0 asks for the size alone and succeeds.
    if (data && size != 0) {
        if (size < property.size) return kInsufficientBuffer;
        std::memcpy(data, m_constants + property.offset, size_t(property.size));
    }
    return kOk;
}

void IShader::SetInput(int index, std::shared_ptr<const EFFECT_IMAGE> image) {
    if (index < 0 || index >= std::min(m_class.inputCount, kMaxInputs)) return;
    m_inputs[index] = std::move(image);
}

void IShader::SetInput(int index, SSurface* surface) {
    SetInput(index, surface ? surface->GetEffectImage() : nullptr);
}

const EFFECT_IMAGE* IShader::GetInput(int index) const {
    if (index < 0 || index >= kMaxInputs) return nullptr;
    return m_inputs[index].get();
}

std::shared_ptr<const EFFECT_IMAGE> IShader::Render(const MATRIX3X2F& scene) {
    if (!m_inputs[0]) return nullptr;
    // An output still read by someone else is left to them.
    if (!m_output || m_output.use_count() > 1) m_output = std::make_shared<EFFECT_IMAGE>();
    EFFECT_INPUTS inputs;
    inputs.image = m_inputs[0].get();
    inputs.second = m_inputs[1].get();
    inputs.scene = scene;
    if (!RunEffectShader(m_class.number, inputs, m_constants, m_output.get())) return nullptr;
    return m_output;
}

const platform::Bitmap* IShader::ToBitmap(const EFFECT_IMAGE& output) {
    // The bitmap stays the effect's own: the next call overwrites it, or replaces it when the size
    // differs, so a returned pointer must not be kept across calls.
    if (!m_bitmap || m_bitmap->GetWidth() != output.width || m_bitmap->GetHeight() != output.height)
        m_bitmap = platform::Bitmap::Create(output.width, output.height);
    if (!m_bitmap) return nullptr;
    output.WriteBgra(m_bitmap->GetPixels(), m_bitmap->GetStride(), 0);
    m_bitmap->MarkChanged();
    return m_bitmap.get();
}
