#pragma once
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "graphics/Forward.h"
#include "graphics/SGpu.h"
#include "project/Forward.h"

// Renders a list of effect items over a source picture on a drawing context of
// its own, off screen, and hands the result out as an image or a PNG. The owner
// points it at the items (and the asset they belong to); it holds no document.
// Each instance is used by one thread at a time; instances on several threads
// share nothing but the read-only effect textures.
class PShader {
public:
    explicit PShader(const VOCABULARY& vocabulary);
    virtual ~PShader();
    PShader(const PShader&) = delete;
    PShader& operator=(const PShader&) = delete;

    // The image's pixels become the source and the context takes its size; the
    // caller keeps the image. False for an image without pixels or a size the
    // context cannot take, and for null: there is no default picture here.
    bool SetSource(SImage* image);
    // Draws the source through a chain of every enabled item, in order, each
    // over the whole picture; without items the source as it is. The chain is
    // built afresh and dropped again on every call.
    void Render(float time, bool ownContext);
    // The rendered picture, width x height; true when the image has pixels.
    bool GetImage(SImage* image, bool ownContext);
    // The rendered picture as PNG; false for a null stream or no picture.
    bool SaveImage(SStream* stream);

    SJsonObj* asset = nullptr;
    SJsonArray* items = nullptr;
    int width = 0;
    int height = 0;
    float aspect = 1.0f;
    SGpu gpu;
    SSurface* source = nullptr;

private:
    const VOCABULARY& m_vocabulary;
};
