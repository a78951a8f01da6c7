#pragma once

struct SCENE_BUILD;

// The scene's timelines: scripts, shots with their cuts and titles, each list in
// rising time, once per time. False after a logged error.
bool WriteTimelines(SCENE_BUILD& scene);
