/*
 * Keeps the registration text of each effect class by number. RegisterShaderEffect takes the
 * device lock itself, while SShader::CreateEffect holds it around its own direct look into the
 * registry.
 */
#include "graphics/SShaderRegistry.h"

#include "graphics/GUID.h"
#include "graphics/SGpuApp.h"
#include "graphics/SHADER_CLASS.h"

const std::u16string* SShaderRegistry::GetEffectProperties(int number) const {
    auto found = m_classes.find(number);
    return found == m_classes.end() ? nullptr : &found->second;
}

bool SShaderRegistry::Register(int number, std::u16string xml) {
    // emplace leaves an existing entry as it is, so a repeated number returns false and the text
    // of the first registration stays.
    return m_classes.emplace(number, std::move(xml)).second;
}

bool RegisterShaderEffect(const GUID& classId) {
    const SHADER_CLASS* shaderClass = FindShaderClass(GetShaderNumber(classId));
    if (!shaderClass || !GpuApp || !GpuApp->IsCreated()) return false;
    CRITICAL_LOCK::Guard guard(GpuApp->deviceLock);
    return GpuApp->shaderRegistry.Register(shaderClass->number,
                                           BuildEffectXml(int(shaderClass->properties.size()),
                                                          shaderClass->properties.data(),
                                                          shaderClass->inputCount));
}
