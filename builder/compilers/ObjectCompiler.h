#pragma once
#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"

// Object assets: fields, icons, sub-objects, animations with their frames
// (trims, duplicate references, one-bit masks, sub-object rectangles), then the
// texture packs and where each packed frame sits. A clone ends after its fields.
// False after the log line when the clone, a frame file or its entry is missing, a
// mask or picture fails, or a count passes its field; what was written stays.
bool BuildObject(PBuilder& builder, const SJsonObj& asset, SStream& game, SStream& graphics,
                 const BUILD_PARAMS& params);
// The dispatch entry of the kind.
bool CompileObject(ITEM_COMPILE& job);
