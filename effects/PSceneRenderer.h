#pragma once
#include "core/formats/Forward.h"
#include "graphics/Forward.h"

class PShader;

// What renders a scene of the project for an effect renderer: one hidden page
// the program registers at start-up, shared by every PShader and used on the
// main thread only. It holds one scene at a time.
class PSceneRenderer {
public:
    virtual ~PSceneRenderer() = default;

    // The project's scene asset of the name; null for any other name.
    virtual SJsonObj* FindScene(const char* name) = 0;
    // Opens the scene under its name; false when it can't be shown.
    virtual bool LoadScene(const char* name, SJsonObj* scene) = 0;
    virtual void CloseScene() = 0;
    // The chain its scene is drawn through, and the scene's depth map (or null).
    virtual SShader* GetEffectChain() = 0;
    virtual SSurface* GetDepthSurface() = 0;
    // The whole open scene at its own size, through the chain as it stands.
    virtual bool RenderImage(SImage* image) = 0;

    // The renderer of the program; null when none is registered.
    static PSceneRenderer* Get();
    static void Register(PSceneRenderer* renderer);

    // The renderer whose scene is open, so that another's scene is never shown
    // for it.
    const PShader* loadedBy = nullptr;
};
