#pragma once
#include "core/io/Forward.h"
#include "roles/Forward.h"

// The ids the game knows scenario boxes by. An empty name writes the u32 0; a name
// that a box of the kind bears (case ignored, first in board order) writes that
// box's id. Otherwise, and for every name when there is no scenario, the host
// logs "ERROR: <name> was not found", nothing is written and the answer is false.
bool ResolvePuzzleId(SStream& stream, const char* name, const PScenarioBoard* scenario,
                     PScenarioCheckHost& host);
bool ResolveSequenceId(SStream& stream, const char* name, const PScenarioBoard* scenario,
                       PScenarioCheckHost& host);
