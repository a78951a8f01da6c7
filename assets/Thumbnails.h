#pragma once
#include "core/text/Forward.h"
#include "graphics/Forward.h"

// Preview pictures of assets: the width limits of their kinds and the steps
// every maker shares.
constexpr int kThumbnailWidth = 300;
constexpr int kSceneThumbnailWidth = 400;

// Shrinks a picture wider than the limit to the limit's width, keeping its
// proportions (bilinear); a picture whose height would fall below 1 is emptied.
// Narrower pictures keep their size.
void DownscaleThumbnail(SImage& image, int limit);
// Writes the picture as folder + name + ".png". An empty picture writes
// nothing and removes an older file, so that it is asked for again; false then.
bool SaveThumbnail(const SImage& image, const SString& folder, const char* name);
