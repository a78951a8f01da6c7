#pragma once
#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"

// Player assets: tags, camera and path settings, then the four interface icons as
// tile records (absent icons u32 0). False, after the log line, when an icon that
// holds a picture cannot be converted, as the runtime cannot read a body without it.
bool BuildPlayer(PBuilder& builder, const SJsonObj& asset, SStream& game, SStream& graphics,
                 const BUILD_PARAMS& params);
// The dispatch entry of the kind.
bool CompilePlayer(ITEM_COMPILE& job);
