#pragma once
#include "core/text/SString.h"
#include "scene/Forward.h"

// The scene open in the model rendered whole at scale 1 with its effects off,
// shrunk to at most 400 pixels wide and written as folder + name + ".png"; an
// empty render removes an older picture. False when nothing was written.
bool RenderSceneThumbnail(PSceneModel& model, const SString& folder, const char* name);
