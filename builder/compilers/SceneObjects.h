#pragma once
#include "core/formats/Forward.h"

struct SCENE_BUILD;

// One placed object of the scene: its fields, paths, walk grids with their cells
// and links, and depth scales. False after a logged error.
bool WriteSceneObject(SCENE_BUILD& scene, const SJsonObj* item);
