#pragma once
#include <cstdint>

#include "core/formats/Forward.h"
#include "core/text/Forward.h"

// A player asset's "player" member: the switches and values of the game's view
// and path, and four tags. The page edits them and the build compiles them; both
// read them here, so a member that is missing or of another type means the same
// to both.

constexpr int kPlayerTagCount = 4;
constexpr int kPlayerIconCount = 4;
// The build keeps the smoothing values within 0 to 99.
constexpr int kBuiltSmoothMaximum = 99;

struct PLAYER_SETTINGS {
    bool interaction = false;
    bool scroll = true;
    int scrollSmooth = 0;
    bool zoom = true;
    int zoomSmooth = 0;
    bool showPath = false;
    // 0xAABBGGRR.
    uint32_t pathColor = 0;
};

// The settings as stored; null reads as an absent "player". Nothing is made or
// changed, so the build's workers may read at once.
PLAYER_SETTINGS ReadPlayerSettings(const SJsonObj* player);
// A stored smoothing value as the build writes it.
int GetBuiltSmooth(int stored);

// The asset's "player" object and its "tags" array, each made when missing and
// replaced when of another type.
SJsonObj* GetPlayerObject(SJsonObj* asset);
SJsonArray* GetPlayerTags(SJsonObj* player);
// The text of tag n, empty when the item is missing or not a string.
SString ReadPlayerTag(const SJsonArray* tags, int n);

// Stores a property's text under its key ("interaction", "scroll", "scrollSmooth",
// "zoom", "zoomSmooth", "showPath", "pathColor", in any letter case): flags are on
// for "1" or "True", numbers the text's leading integer, the colour eight
// hexadecimal digits red, green, blue, alpha (another length stores 0). False,
// changing nothing, for any other key.
bool ApplyPlayerSetting(SJsonObj* player, const char* key, const char* text);
