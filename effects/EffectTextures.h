#pragma once
#include "graphics/Forward.h"

// The pictures effects read besides their source: made once, on first use, and
// read-only afterwards, so that every thread's effects may share them.
constexpr int kTextureGrain = 0;   // 1024 x 512 noise, RGB
constexpr int kTextureLut = 1;     // 256 x 256; row r is the colour table of style r + 1
constexpr int kTextureRain = 2;    // 64 x 64 rain streaks, RGB
constexpr int kTextureDepth = 3;   // 800 x 450 depth map, RGB
constexpr int kTexturePreview = 4; // 800 x 450 default preview picture
constexpr int kTextureFlame = 5;   // 64 x 64 grey noise, RGB

const SImage& GetEffectTexture(int texture);
