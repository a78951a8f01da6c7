#pragma once
#include "builder/compilers/SCRIPT_SCOPE.h"
#include "core/formats/Forward.h"
#include "core/io/Forward.h"

// Writes the body of a role's item: the graph's structure checksum, the auto start
// and task flags, the event table and one record per box the game runs (links as
// target box ids and slots, compiled script, parameters). Start boxes and Update
// boxes merge into one of each; comments are left out. order receives the role's
// "order" clamped to -100..100. Reads the asset without changing it; false after
// the log line of the first fault.
bool BuildRole(const SCRIPT_SCOPE& scope, const SJsonObj& asset, SStream& item, int& order);
