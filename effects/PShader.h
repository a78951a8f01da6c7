#pragma once
#include "core/formats/Forward.h"
#include "core/formats/SJsonObj.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"
#include "graphics/SGpu.h"
#include "graphics/SImage.h"
#include "project/Forward.h"

class PSceneRenderer;

// Renders a list of effect items over a source picture on a drawing context of
// its own, off screen, and hands the result out as an image or a PNG; or renders
// a scene of the project through the registered scene renderer. The owner
// points it at the items (and the asset they belong to); it holds no document.
// The picture path is used by one thread at a time per instance, instances on
// several threads sharing nothing but the read-only effect textures; the scene
// path is the main thread's alone.
class PShader {
public:
    explicit PShader(const VOCABULARY& vocabulary);
    virtual ~PShader();
    PShader(const PShader&) = delete;
    PShader& operator=(const PShader&) = delete;

    // The image's pixels become the source and the context takes its size; the
    // caller keeps the image. Null takes the built-in 800 x 450 preview picture.
    // False for an image without pixels or a size the context cannot take.
    bool SetSource(SImage* image);
    // Resets, then shows the project's scene of the name through the scene
    // renderer. False, with no scene attached, for a name that is no scene of the
    // project, no registered renderer or a scene it can't load.
    bool LoadScene(const char* name);
    // Detaches the scene, if any; the picture source, asset and items stay.
    void Reset();
    // With a scene attached and ownContext false: the scene through a chain of
    // the asset's items into result. Otherwise the source through a chain of
    // every enabled item, in order, each over the whole picture; without items
    // the source as it is. The scene's chain is built afresh on every call; the
    // own one is kept, its textures with it, until the items or the source
    // change, and only its animated members move to the time.
    void Render(float time, bool ownContext);
    // The last rendered picture: the scene's when one is attached and ownContext
    // is false, else the own context's. True when the image has pixels.
    bool GetImage(SImage* image, bool ownContext);
    // The picture GetImage gives without the own context, as PNG; false for a
    // null stream or no picture.
    bool SaveImage(SStream* stream);

    SJsonObj* asset = nullptr;
    SJsonArray* items = nullptr;
    int width = 0;
    int height = 0;
    float aspect = 1.0f;
    SGpu gpu;
    SSurface* source = nullptr;
    SJsonObj sceneCopy;
    PSceneRenderer* sceneRenderer = nullptr;
    SImage result;

private:
    // Makes the context and the source surface of the picture's size.
    bool TakeSource(const SImage& image);
    // Loads sceneCopy into the renderer again when another's scene replaced it.
    bool ClaimScene();
    // The kept chain of the items, built again when they changed.
    SShader* PrepareChain(float time);
    void DropChain();

    const VOCABULARY& m_vocabulary;
    SString m_sceneName;
    SShader* m_chain = nullptr;
    // The items as the kept chain was built from them.
    SString m_chainItems;
};
