#pragma once
#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "shell/Forward.h"

// The size estimate of the object and player pages.

// Bytes of the object or player compiled as a release build, game and graphics
// data together: solidified, with PNGs in full colour when the game setting
// "noPng256" is on, else through the 256-colour quantiser. 0 when it does not
// compile or is of another kind.
int EstimateReleaseBytes(PShell& app, SJsonObj& asset);
// The message that tells it: "Size (Release build)", an empty line, then whole
// kilobytes with the thousands separator and " KB".
SString FormatReleaseSize(int bytes);
