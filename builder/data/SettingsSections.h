#pragma once
#include "builder/Forward.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"
#include "project/Forward.h"

// The game-wide sections before the items, from the symbols to the savegame: the
// settings of the game, its languages, terms and credits, the game font and the
// interface layout. False after the log line when the game font cannot be had.
bool WriteSettingsSections(PBuilder& builder, const BUILD_PARAMS& params, GAME_DATA& data);

// The setting "userButtonSize" ("x1.5") as the runtime reads it: the number after
// the first character when in 1 .. 10, else 1, with at least one decimal ("1.5",
// "2.0").
SString FormatButtonSize(const SString& setting);

// One language's credits: every line a wide string (an empty one " "), then an
// empty wide string.
void WriteCredits(PBuilder& builder, SStream& stream, const SString& credits, LANGUAGE& language);
