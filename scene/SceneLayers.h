#pragma once
#include "core/text/SString.h"

// The layer pictures of a scene, kept in its layer folder under fixed names: the
// background (whose size is the scene's), the depth map, four far layers drawn
// behind the background and four mask layers drawn in front of the objects.

constexpr int kSceneLayerCount = 9;
constexpr int kSceneLayersPerGroup = 4;
// The background, then the far layers and the mask layers.
constexpr const char* kSceneLayerTitles[kSceneLayerCount] = {"BACK", "FA", "FB", "FC", "FD",
                                                             "MA",   "MB", "MC", "MD"};
constexpr int kSceneBackLayer = 0;
constexpr int kSceneFirstFarLayer = 1;
constexpr int kSceneFirstMaskLayer = kSceneFirstFarLayer + kSceneLayersPerGroup;
constexpr const char* kSceneDepthTitle = "DEPTH";

// The file of a layer title: "BACK.png".
SString GetSceneLayerFileName(const char* title);
// "FA.png" .. "FD.png" and "MA.png" .. "MD.png" for layers 0 to 3; empty past them.
SString GetFarLayerFileName(unsigned layer);
SString GetMaskLayerFileName(unsigned layer);
