#pragma once
#include "core/formats/Forward.h"
#include "core/io/Forward.h"

// Writes a build definition's Config.dat: quality, font and cursor sizes, store
// addresses, the button scale, the media switches and, for the web, its
// distribution and domains.
void WriteConfigFile(SStream& stream, const SJsonObj& job);
