#pragma once
#include <cstdint>

#include "core/formats/Forward.h"

// How a far or mask layer of a scene is placed: tiled or not along each axis,
// shifted by its offsets, scrolled by its speeds (fractions of the camera's
// travel) and scaled by its parallax (0 to 4, 1 moving with the world).
struct SCENE_LAYER_PARAMS {
    bool tileX = false;
    bool tileY = false;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    float speedX = 0;
    float speedY = 0;
    float parallax = 0;
};

// The settings of mask layer 0-3 ("MA".."MD") or far layer 0-3 ("FA".."FD") of
// the scene asset's "scene" > "layers", which are made when missing. Tiles are on
// only for the JSON value true; offsets, speeds (in percent) and the parallax (in
// percent, held within 0..400) read integers alone. Zeros for another layer or
// no asset.
SCENE_LAYER_PARAMS ReadMaskLayerParams(SJsonObj* asset, int layer);
SCENE_LAYER_PARAMS ReadFarLayerParams(SJsonObj* asset, int layer);
