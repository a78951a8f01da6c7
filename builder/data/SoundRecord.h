#pragma once
#include "builder/Forward.h"
#include "core/io/Forward.h"

// One sound effect: the WAV file from its position to its end, copied whole into
// the sounds stream, and its entry (position, size, title, header size, channels,
// rate, bits) in the game stream. False with no file (nothing logged) and, after
// the log line, for a file that is not a WAV of at most 16 bits whose data fits.
bool WriteSound(PBuilder& builder, SStream& game, SStream& sounds, SStream* file,
                const char* title);
