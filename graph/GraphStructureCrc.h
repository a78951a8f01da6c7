#pragma once
#include <cstdint>

#include "core/formats/Forward.h"

// The checksum of a graph's structure: box ids and link targets only, so moving
// or renaming boxes keeps it. 0 for no graph or a graph without boxes. Reads the
// document without changing it.
uint32_t GetGraphStructureCrc(const SJsonObj* graph);
