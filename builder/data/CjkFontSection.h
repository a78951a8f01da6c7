#pragma once
#include "builder/Forward.h"

// The first game-wide section after the items: per CJK language of the project its
// name and the font block of the characters its texts use, then an empty name. A
// live build keeps each font in the play build's "cjk" folder and takes it from
// there while the characters stay the same and the files are whole. False after
// the log line when a font cannot be made or written.
bool WriteCjkFontSection(PBuilder& builder, const BUILD_PARAMS& params, GAME_DATA& data);
