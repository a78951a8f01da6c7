#pragma once
#include "core/net/Forward.h"
#include "core/text/SString.h"
#include "graphics/Forward.h"

struct TUTORIAL;

// The tutorial view shows each picture at this size, and the cache keeps it so.
constexpr int kTutorialPictureWidth = 240;
constexpr int kTutorialPictureHeight = 134;

// The picture of a tutorial into the image: the cache folder's "<video id>.png"
// when it has the display size, else the thumbnail address downloaded, fitted and
// written there (an empty file when it gave no picture, so the next run tries
// again). The image is empty when there is no picture; a cached one of another
// size stays when the download fails.
void LoadTutorialPicture(const TUTORIAL& record, const SString& cacheFolder, SNetwork& network,
                         SImage& picture);

// Scales a picture to the display width and keeps its rows 22 to 155 at the
// display size; a picture whose scaled height is below 23 loses its pixels.
void FitTutorialPicture(SImage& picture);
