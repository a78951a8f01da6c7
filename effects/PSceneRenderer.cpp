/*
 * Holds the one registered renderer, a pointer it doesn't own, null until Register.
 */
#include "effects/PSceneRenderer.h"

namespace {

PSceneRenderer* g_renderer = nullptr;

} // namespace

PSceneRenderer* PSceneRenderer::Get() {
    return g_renderer;
}

void PSceneRenderer::Register(PSceneRenderer* renderer) {
    g_renderer = renderer;
}
