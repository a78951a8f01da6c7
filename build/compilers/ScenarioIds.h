#pragma once
#include "build/Forward.h"
#include "core/io/Forward.h"

// The scenario box types the compilers name.
constexpr int kPuzzleBoxType = 256;
constexpr int kSequenceBoxType = 258;

// Writes the u32 id of the scenario's puzzle (or sequence start) of that name; an
// empty name writes 0. False, after "ERROR: <name> was not found" and writing
// nothing, when there is no such box.
bool ResolvePuzzleId(PBuilder& builder, SStream& stream, const char* name);
bool ResolveSequenceId(PBuilder& builder, SStream& stream, const char* name);
