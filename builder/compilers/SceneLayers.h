#pragma once
#include "core/text/SString.h"
#include "core/text/SStringArray.h"
#include "project/Forward.h"
#include "scene/SceneLayers.h"

// The layer pictures of the scenes, named by their layer in the scene's layer
// folder: what the search for pictures several scenes share reads.

// Appends the path of every existing layer picture of every scene.
void ExportLayerImages(PProjectModel& project, SStringArray& paths);
// Whether the picture's layer is built in low quality; false when its folder is
// not a scene's.
bool IsLayerLowQuality(PProjectModel& project, const char* path);
// The adjustment of the picture's layer, or empty.
SString GetSceneLayerOfFile(PProjectModel& project, const char* path);
// The key of a picture: its two enclosing folders and its title, "S_HOME\LAYER\FA".
SString GetSceneImageKey(const char* path);
