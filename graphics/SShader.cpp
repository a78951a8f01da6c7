/*
 * Builds a drawing context's effect for one shader class and answers how that shader takes part in
 * a draw. The class number read from the id sets the flags first, because CreateEffect and Release
 * do nothing for the chain container. The setters and CountInputs rest on the effect pointer:
 * while it is null, as after Release, values are dropped and the shader adds nothing of its own to
 * the count. A new effect does not get back the values set on the old one.
 */
#include "graphics/SShader.h"

#include <algorithm>

#include "graphics/EffectShaders.h"
#include "graphics/IShader.h"
#include "graphics/SGpu.h"
#include "graphics/SGpuApp.h"
#include "graphics/SHADER_CLASS.h"
#include "graphics/SShaderRegistry.h"

namespace {

float ToChannel(uint32_t byte) {
    return std::clamp(float(byte) / 255.0f, 0.0f, 1.0f);
}

} // namespace

SShader::SShader(SGpu* ownerGpu, const GUID& id) : classId(id), owner(ownerGpu) {
    int number = GetShaderNumber(id);
    chainOnly = number == kEffectChain;
    needsBackdrop = number == kEffectSoftLight;
    sizeDependent = number == kEffectFire || number == kEffectRain;
    CreateEffect();
}

SShader::~SShader() {
    Release();
}

void SShader::CreateEffect() {
    if (chainOnly) return;
    bool registered = false;
    if (GpuApp && GpuApp->IsCreated()) {
        // The guard ends with this block, before RegisterShaderEffect takes the same lock itself.
        CRITICAL_LOCK::Guard guard(GpuApp->deviceLock);
        registered = GpuApp->shaderRegistry.GetEffectProperties(GetShaderNumber(classId));
    }
    if (!registered && !RegisterShaderEffect(classId)) return;
    if (owner && owner->HasDeviceResources())
        effect = std::make_unique<IShader>(*FindShaderClass(GetShaderNumber(classId)));
}

void SShader::Release() {
    if (chainOnly) return;
    for (SSurface* surface : inputs)
        if (owner) owner->ReleaseSurface(surface);
    inputs.clear();
    effect.reset();
}

bool SShader::AppliesTo(int target) const {
    if (target == -1) return true;
    if (target < 0 || size_t(target / 8) >= targetMask.size()) return false;
    // Target 10 tests bit 2 of byte 1; a mask too short for the target, an empty one included,
    // means no.
    return targetMask[size_t(target / 8)] & (1 << (target % 8));
}

int SShader::CountInputs(int target) const {
    int count = effect && AppliesTo(target) ? 1 : 0;
    // One level only: a member's own chain is not walked.
    for (const SShader* member : chain)
        if (member->effect && member->AppliesTo(target)) count++;
    return count;
}

void SShader::ClearChain() {
    // Reads the front afresh each round, since an iterator would not survive the owner's removal.
    while (!chain.empty()) {
        SShader* first = chain.front();
        // Releasing takes the shader out of every chain, this one included.
        if (!owner || !owner->ReleaseShader(first)) chain.erase(chain.begin());
    }
}

void SShader::AddToChain(SShader* shader) {
    if (!shader || shader == this || shader->chainOnly) return;
    if (std::find(chain.begin(), chain.end(), shader) != chain.end()) return;
    chain.push_back(shader);
}

void SShader::SetColor(int index, uint32_t color) {
    if (!effect) return;
    // 0x000000FF becomes (1, 0, 0, 1), and 0x800000FF the same red with alpha 128 / 255.
    uint32_t alpha = color >> 24;
    const float value[4] = {ToChannel(color & 0xFF), ToChannel((color >> 8) & 0xFF),
                            ToChannel((color >> 16) & 0xFF), alpha == 0 ? 1.0f : ToChannel(alpha)};
    effect->SetValue(index, value, int(sizeof value));
}

void SShader::SetAspect(float scaleX, float scaleY, float ratio) {
    if (!effect || !sizeDependent) return;
    if (GetShaderNumber(classId) == kEffectFire) {
        effect->SetValue(kFireScaleX, scaleX);
        effect->SetValue(kFireScaleY, scaleY);
        effect->SetValue(kFireRatio, ratio);
    } else {
        effect->SetValue(kRainScaleX, scaleX);
        effect->SetValue(kRainScaleY, scaleY);
    }
}
