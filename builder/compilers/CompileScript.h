#pragma once
#include "builder/Forward.h"
#include "builder/compilers/SCRIPT_SCOPE.h"
#include "core/io/Forward.h"

// Writes the script's instruction records: a u16 count, then per instruction its
// two jump targets, keyword, return value, function number and arguments, with
// the arguments of the scenario-state tests turned into box ids. A comment line
// is a record of its own; an empty text writes the count 0. False after one log
// line when the script does not parse (naming no line for a block left open) or
// names a box the scenario lacks; what was written stays.
bool CompileScript(const SCRIPT_SCOPE& scope, SStream& stream, const char* text);

// The same against the run's own scenario and the process's script language,
// logging to the build; without a script language only an empty text compiles.
bool CompileRunScript(PBuilder& builder, SStream& stream, const char* text);
