#include "app/PEffectSceneRenderer.h"

#include "app/PApp.h"
#include "editors/scene/PGuiScene.h"
#include "editors/scene/PPageScene.h"
#include "project/AssetNames.h"
#include "project/PProjectModel.h"

namespace {
constexpr float kTime = 1.0f;
} // namespace

PEffectSceneRenderer::PEffectSceneRenderer(PApp& app) : m_app(app) {
    Register(this);
}

PEffectSceneRenderer::~PEffectSceneRenderer() {
    if (Get() == this) Register(nullptr);
}

SJsonObj* PEffectSceneRenderer::FindScene(const char* name) {
    if (!name || GetAssetKindOfName(name) != kAssetScene) return nullptr;
    return m_app.GetProject().FindAsset(name);
}

bool PEffectSceneRenderer::LoadScene(const char* name, SJsonObj* scene) {
    PPageScene* page = m_app.GetSceneRenderer(PPageScene::kEffectInstance);
    if (!page || !name || !scene) return false;
    if (page->IsOpen()) page->Close();
    page->openName = name;
    if (page->Load(scene)) return true;
    page->Close();
    return false;
}

void PEffectSceneRenderer::CloseScene() {
    PPageScene* page = m_app.GetSceneRenderer(PPageScene::kEffectInstance);
    if (page && page->IsOpen()) page->Close();
}

SShader* PEffectSceneRenderer::GetEffectChain() {
    PPageScene* page = m_app.GetSceneRenderer(PPageScene::kEffectInstance);
    return page ? page->sceneChain : nullptr;
}

SSurface* PEffectSceneRenderer::GetDepthSurface() {
    PPageScene* page = m_app.GetSceneRenderer(PPageScene::kEffectInstance);
    return page && page->GetView() ? page->GetView()->layerSurfaces[PSceneModel::kSlotDepth]
                                   : nullptr;
}

bool PEffectSceneRenderer::RenderImage(SImage* image) {
    PPageScene* page = m_app.GetSceneRenderer(PPageScene::kEffectInstance);
    const bool effectsOff = false;
    return page && image && page->IsOpen() &&
           page->RenderImage(*image, nullptr, /*prepare=*/false, kTime, &effectsOff);
}
