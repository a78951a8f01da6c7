#pragma once
#include "builder/Forward.h"
#include "core/io/Forward.h"
#include "graph/Forward.h"

// The game-wide sections that end the part before the items: the saved chapters of
// SCENARIO\, the initial script and the scenario graph the run's check loaded.
// False after the log line when a chapter list, script or link list cannot be
// written or the build was aborted.
bool WriteScenarioSections(PBuilder& builder, const BUILD_PARAMS& params, GAME_DATA& data);

// A link list of the scenario: a u8 count, then per linked plug its box's id and
// its place among the box's plugs less the box's input plugs. No plug writes the
// count 0. False after the log line for more links than the count holds or a
// linked plug its box does not list.
bool WritePlugSources(PBuilder& builder, SStream& stream, const SGraphPlug* plug);
bool WritePlugTargets(PBuilder& builder, SStream& stream, const SGraphPlug* plug);
