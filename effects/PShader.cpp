#include "effects/PShader.h"

#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "effects/EffectChain.h"
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/SImage.h"
#include "graphics/SShader.h"
#include "graphics/SSurface.h"

namespace {

constexpr int kOpaque = 255;

} // namespace

PShader::PShader(const VOCABULARY& vocabulary) : m_vocabulary(vocabulary) {}

PShader::~PShader() = default;

bool PShader::SetSource(SImage* image) {
    if (!image || !image->pixels) return false;
    if (source) gpu.ReleaseSurface(source);
    source = nullptr;
    width = image->width;
    height = image->height;
    aspect = width > 0 ? float(height) / float(width) : 1.0f;
    if (!gpu.InitOffscreen(width, height)) return false;
    if (gpu.HasDeviceResources()) source = gpu.CreateSurfaceCopy(image);
    return true;
}

void PShader::Render(float time, bool) {
    if (!gpu.BeginDraw()) return;
    if (gpu.HasDeviceResources()) gpu.Clear(SGpu::kTransparent);
    REC2 whole{0, 0, width, height};
    bool drawable = source && source->bitmap;
    if (!items || items->GetCount() == 0) {
        if (drawable)
            gpu.DrawSurface(source, &whole, SGpu::kPlaceStretch, nullptr, kOpaque, false, 0,
                            nullptr, nullptr, SGpu::kAnyTarget);
    } else if (SShader* chain = gpu.CreateShader(MakeShaderClassId(kEffectChain))) {
        int everyTarget = SGpu::kAnyTarget;
        BuildEffectChain(chain, items, aspect, time, nullptr, &everyTarget, m_vocabulary);
        if (drawable)
            gpu.DrawSurface(source, &whole, SGpu::kPlaceStretch, nullptr, kOpaque, false, 0,
                            nullptr, chain, SGpu::kAnyTarget);
        chain->ClearChain();
        gpu.ReleaseShader(chain);
    }
    gpu.EndDraw();
}

bool PShader::GetImage(SImage* image, bool) {
    return image && gpu.ReadPixels(image, nullptr) && image->pixels;
}

bool PShader::SaveImage(SStream* stream) {
    SImage image;
    return stream && GetImage(&image, true) && image.SavePng(stream, nullptr, false);
}
