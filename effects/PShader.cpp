/*
 * Turns effect items into a picture by one of two paths: the scene path runs when sceneRenderer is
 * set and ownContext is false, the picture path otherwise. The picture path draws source through
 * m_chain into gpu; the scene path has the shared page render into result. SetSource or LoadScene
 * comes first, then Render, then GetImage or SaveImage, which read what Render left. Since the
 * page holds one scene for all instances, loadedBy tells whose it is and is checked before the
 * page renders or closes it.
 */
#include "effects/PShader.h"

#include <algorithm>

#include "core/formats/SJsonArray.h"
#include "core/io/SMem.h"
#include "effects/EffectChain.h"
#include "effects/EffectTextures.h"
#include "effects/PSceneRenderer.h"
#include "graphics/EffectShaders.h"
#include "graphics/GUID.h"
#include "graphics/SShader.h"
#include "graphics/SSurface.h"
#include "project/AssetNames.h"

namespace {

constexpr int kOpaque = 255;

// A copy of the image's pixels and sizes; false when it has none.
bool CopyImage(const SImage& from, SImage* to) {
    if (!from.pixels || !to->Create(from.width, from.height, from.kind)) return false;
    // Relies on Create giving the same byte size for the same width, height and kind.
    std::copy_n(from.pixels.get(), size_t(from.byteSize), to->pixels.get());
    return true;
}

} // namespace

PShader::PShader(const VOCABULARY& vocabulary) : m_vocabulary(vocabulary) {}

PShader::~PShader() {
    // The page keeps its scene; it only forgets who loaded it.
    if (sceneRenderer && sceneRenderer->loadedBy == this) sceneRenderer->loadedBy = nullptr;
}

bool PShader::SetSource(SImage* image) {
    // An image without pixels is refused before TakeSource, so the earlier source and chain stay.
    if (image) return image->pixels && TakeSource(*image);
    return TakeSource(GetEffectTexture(kTexturePreview));
}

bool PShader::TakeSource(const SImage& image) {
    // The kept chain was built with the old aspect, which m_chainItems doesn't record, so
    // PrepareChain would wrongly reuse it.
    DropChain();
    if (source) gpu.ReleaseSurface(source);
    source = nullptr;
    width = image.width;
    height = image.height;
    // Height over width: 800 x 450 gives 0.5625. A zero width gives 1 instead of a division by
    // zero.
    aspect = width > 0 ? float(height) / float(width) : 1.0f;
    if (!gpu.InitOffscreen(width, height)) return false;
    // Without device resources source stays null and the call still succeeds; Render then has
    // nothing to draw.
    if (gpu.HasDeviceResources()) source = gpu.CreateSurfaceCopy(const_cast<SImage*>(&image));
    return true;
}

bool PShader::LoadScene(const char* name) {
    Reset();
    PSceneRenderer* renderer = PSceneRenderer::Get();
    if (!renderer || GetAssetKindOfName(name) != kAssetScene) return false;
    SJsonObj* scene = renderer->FindScene(name);
    if (!scene) return false;
    // A copy without empty members, so that the page never edits the document.
    SString text = scene->ToString(SJsonItem::SkipEmpty);
    sceneCopy.Clear();
    if (!sceneCopy.Parse(text.GetText(), nullptr)) {
        sceneCopy.Clear();
        return false;
    }
    m_sceneName = name;
    sceneRenderer = renderer;
    // If the claim fails, loadedBy is already null, so Reset detaches without closing the page's
    // scene.
    if (ClaimScene()) return true;
    Reset();
    return false;
}

bool PShader::ClaimScene() {
    if (sceneRenderer->loadedBy == this) return true;
    // Cleared before the load, so that after a failure no instance counts as the owner and the
    // next claim loads again.
    sceneRenderer->loadedBy = nullptr;
    if (!sceneRenderer->LoadScene(m_sceneName.GetText(), &sceneCopy)) return false;
    sceneRenderer->loadedBy = this;
    return true;
}

void PShader::Reset() {
    sceneCopy.Clear();
    m_sceneName = SString();
    if (!sceneRenderer) return;
    // Another renderer's scene stays for it.
    if (sceneRenderer->loadedBy == this) {
        sceneRenderer->CloseScene();
        sceneRenderer->loadedBy = nullptr;
    }
    sceneRenderer = nullptr;
}

void PShader::Render(float time, bool ownContext) {
    if (sceneRenderer && !ownContext) {
        // Freed before the claim, so that a failed one leaves no earlier picture in result.
        result.Free();
        if (!ClaimScene()) return;
        if (asset) {
            SShader* chain = sceneRenderer->GetEffectChain();
            if (chain) {
                chain->ClearChain();
                BuildEffectFromAsset(chain, asset, aspect, time, sceneRenderer->GetDepthSurface(),
                                     m_vocabulary);
            }
        }
        sceneRenderer->RenderImage(&result);
        return;
    }
    if (!gpu.BeginDraw()) return;
    if (gpu.HasDeviceResources()) gpu.Clear(SGpu::kTransparent);
    REC2 whole{0, 0, width, height};
    bool drawable = source && source->bitmap;
    if (!items || items->GetCount() == 0) {
        if (drawable)
            gpu.DrawSurface(source, &whole, SGpu::kPlaceStretch, nullptr, kOpaque, false, 0,
                            nullptr, nullptr, SGpu::kAnyTarget);
    } else if (SShader* chain = PrepareChain(time)) {
        // Reached only with a chain: when PrepareChain fails, not even the plain source is drawn.
        if (drawable)
            gpu.DrawSurface(source, &whole, SGpu::kPlaceStretch, nullptr, kOpaque, false, 0,
                            nullptr, chain, SGpu::kAnyTarget);
    }
    gpu.EndDraw();
}

SShader* PShader::PrepareChain(float time) {
    // Compared as text, because the items can be edited in place behind the same pointer. A
    // changed value changes the text and forces a rebuild; equal text only moves the chain to the
    // new time.
    if (m_chain && items->ToString(0).Compare(m_chainItems) == 0) {
        AdvanceEffectChain(m_chain, time);
        return m_chain;
    }
    DropChain();
    m_chain = gpu.CreateShader(MakeShaderClassId(kEffectChain));
    if (!m_chain) return nullptr;
    // Drawn for every target, each effect applies whatever its outputs: they are
    // not read, so the document stays as it is, whichever thread renders.
    BuildEffectChain(m_chain, items, aspect, time, nullptr, nullptr, m_vocabulary);
    m_chainItems = items->ToString(0);
    return m_chain;
}

void PShader::DropChain() {
    if (m_chain) {
        m_chain->ClearChain();
        gpu.ReleaseShader(m_chain);
    }
    m_chain = nullptr;
    m_chainItems = SString();
}

bool PShader::GetImage(SImage* image, bool ownContext) {
    if (!image) return false;
    if (!sceneRenderer || ownContext) return gpu.ReadPixels(image, nullptr) && image->pixels;
    if (result.pixels) CopyImage(result, image);
    return image->pixels != nullptr;
}

bool PShader::SaveImage(SStream* stream) {
    SImage image;
    return stream && GetImage(&image, false) && image.SavePng(stream, nullptr, false);
}
