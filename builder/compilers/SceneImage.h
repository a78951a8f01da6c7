#pragma once
#include "builder/Forward.h"
#include "core/io/Forward.h"

// Extra bit of the flag word for BuildSceneImage: full quality, cut into tiles.
constexpr int kSceneFullQuality = 0x20;
// The largest tile side.
constexpr int kMaxTileSide = 2048;

// The texture record of one scene picture: in full quality a grid of power-of-two
// tiles, else one reduced texture; each tile adjusted, solidified where needed and
// encoded with its quarter-size copy, then the depth picture (null: none). A
// picture other scenes share is encoded once, by the scene of its group's first
// picture. False after the single byte 0 when the picture is missing or
// unreadable, and after part of the record when encoding failed.
bool BuildSceneImage(PBuilder& builder, SStream& game, SStream& graphics, const char* path,
                     int flags, const char* adjustment, PThreadBuild& worker,
                     const char* depthPath);
