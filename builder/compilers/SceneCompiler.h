#pragma once
#include "builder/Forward.h"

// The body of a scene item: settings, background and layers, objects, then labels,
// doors, shots, walls, bokeh, stills, parents and timelines. False after a logged
// error, the streams partly written.
bool BuildScene(ITEM_COMPILE& job);
