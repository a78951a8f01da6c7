#pragma once
#include "build/Forward.h"
#include "core/io/Forward.h"

// The joining of compiled items into the game data, and its scrambling.

// Patches the item's graphics slots against the base its graphics get, keeps the
// shared-image slots of a scene for later, and appends both streams.
void JoinItem(GAME_DATA& data, int kind, ITEM_STREAMS& item);
// Adds the key of the random bytes to every byte of the three streams; the game
// data file carries those bytes at its end, so that a reader finds the key.
void ScrambleGameData(GAME_DATA& data, const SMem& randomBytes);
