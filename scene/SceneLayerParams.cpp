/*
 * Turns one layer's JSON settings into placement numbers. Far and mask layers share one reader and
 * differ only in where their group starts in the title table.
 */
#include "scene/SceneLayerParams.h"

#include <algorithm>

#include "core/formats/SJsonObj.h"
#include "scene/SceneLayers.h"

namespace {
constexpr float kPercent = 100.0f;
constexpr int kMaxParallax = 400;

SCENE_LAYER_PARAMS ReadLayerParams(SJsonObj* asset, int firstTitle, int layer) {
    SCENE_LAYER_PARAMS params;
    // Checked before the title look-up: far layer 4 would otherwise read "MA", and mask layer 4
    // would index past the table.
    if (!asset || layer < 0 || layer >= kSceneLayersPerGroup) return params;
    SJsonObj* settings =
        asset->GetObj("scene")->GetObj("layers")->GetObj(kSceneLayerTitles[firstTitle + layer]);
    params.tileX = settings->GetBool("tileX");
    params.tileY = settings->GetBool("tileY");
    params.offsetX = settings->GetInt("offsetX");
    params.offsetY = settings->GetInt("offsetY");
    params.speedX = float(settings->GetInt("speedX")) / kPercent;
    params.speedY = float(settings->GetInt("speedY")) / kPercent;
    // Held in range as a percentage, then divided: 450 becomes 400 and then 4.0.
    params.parallax = float(std::clamp(settings->GetInt("parallax"), 0, kMaxParallax)) / kPercent;
    return params;
}
} // namespace

SCENE_LAYER_PARAMS ReadMaskLayerParams(SJsonObj* asset, int layer) {
    return ReadLayerParams(asset, kSceneFirstMaskLayer, layer);
}

SCENE_LAYER_PARAMS ReadFarLayerParams(SJsonObj* asset, int layer) {
    return ReadLayerParams(asset, kSceneFirstFarLayer, layer);
}
