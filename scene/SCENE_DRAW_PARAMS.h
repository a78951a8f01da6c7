#pragma once
#include <cstdint>

#include "core/base/VEC2.h"

// What one drawing of a scene shows, filled by its caller: the view puts in the
// keys, the pointer and the display scale it reads, so that the drawing reads no
// device; the offscreen renders fill in their own.
struct SCENE_DRAW_PARAMS {
    // Modifier keys: bit 0 Shift, bit 1 Ctrl, bit 2 Alt.
    int32_t modifiers = 0;
    bool shift = false;
    // Alt is held while the main window is in front.
    bool preview = false;
    // The drawing area is the background's size rather than the view's.
    bool wholeScene = false;
    // Into an image: no marks, no culling, placed by the pan alone.
    bool offscreen = false;
    float cameraRatioX = 0;
    float cameraRatioY = 0;
    int32_t mode = 0;
    bool showObjects = true;
    bool showStills = true;
    bool hideMarks = false;
    bool noEffects = true;
    // The pointer in view pixels, and the application's display scale.
    VEC2 pointer;
    float displayScale = 1.0f;
};
