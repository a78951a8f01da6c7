#pragma once

struct SCENE_BUILD;

// The scene body after its objects: labels, doors, shots, walls, bokeh, still
// packs, stills, parents and timelines. False after a logged error.
bool WriteSceneItems(SCENE_BUILD& scene);
