#pragma once
#include "effects/PSceneRenderer.h"

class PApp;

// The scenes of effect previews, drawn on the application's hidden effect page
// (scene page instance 1). It registers itself for its life.
class PEffectSceneRenderer : public PSceneRenderer {
public:
    explicit PEffectSceneRenderer(PApp& app);
    ~PEffectSceneRenderer() override;
    PEffectSceneRenderer(const PEffectSceneRenderer&) = delete;
    PEffectSceneRenderer& operator=(const PEffectSceneRenderer&) = delete;

    SJsonObj* FindScene(const char* name) override;
    bool LoadScene(const char* name, SJsonObj* scene) override;
    void CloseScene() override;
    SShader* GetEffectChain() override;
    SSurface* GetDepthSurface() override;
    // Through the chain the preview built: the page prepares no effects of its own.
    bool RenderImage(SImage* image) override;

private:
    PApp& m_app;
};
