/*
 * Renders the scene into a temporary image, shrinks it in place and saves it, passing on the
 * save's result.
 */
#include "scene/SceneThumbnail.h"

#include "assets/Thumbnails.h"
#include "graphics/SImage.h"
#include "scene/PSceneModel.h"

bool RenderSceneThumbnail(PSceneModel& model, const SString& folder, const char* name) {
    SImage image;
    model.RenderImage(image, nullptr, /*noEffects=*/true);
    DownscaleThumbnail(image, kSceneThumbnailWidth);
    return SaveThumbnail(image, folder, name);
}
