#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "builder/Forward.h"
#include "core/io/Forward.h"

// The joining of compiled items into the game data, and its scrambling.

// Appends the pass's items in their order: patches each item's graphics slots
// against the base its graphics get, keeps the shared-image slots of a scene for
// later, and appends both streams, the graphics of a large pass copied on up to
// helpers threads. False, with the game data part written, when the graphics
// would outgrow a stream.
bool JoinItems(GAME_DATA& data, int kind, std::vector<ITEM_STREAMS>& items, int helpers);
// Appends streams written apart from the game data, as one item without a name.
bool JoinApart(GAME_DATA& data, ITEM_STREAMS& streams);
// The key of a run: the sums of its random bytes taken in pairs. The game data
// file carries those bytes at its end, so that a reader finds the key.
constexpr int kScrambleKeyBytes = 128;
using SCRAMBLE_KEY = std::array<uint8_t, kScrambleKeyBytes>;
// False when there are fewer than two random bytes for each key byte.
bool MakeScrambleKey(const SMem& randomBytes, SCRAMBLE_KEY& key);
// Adds to every byte of the stream from the position on the key byte of its
// position in the stream.
void ScrambleFrom(SMem& stream, const SCRAMBLE_KEY& key, int from);
// Adds the key of the random bytes to every byte of the three streams.
void ScrambleGameData(GAME_DATA& data, const SMem& randomBytes);
