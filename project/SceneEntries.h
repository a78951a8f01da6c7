#pragma once
#include <array>
#include <vector>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "project/Forward.h"

// The entries of scene assets that the scene manager lists, deletes and copies
// between scenes, worked on in the project document without a window. Entries
// are addressed by their index in the category's array, as the lists give them.

// Categories in the order the manager shows and copies them.
constexpr int kEntryStills = 0;
constexpr int kEntryObjects = 1;
constexpr int kEntryLabels = 2;
constexpr int kEntryDoors = 3;
constexpr int kEntryShots = 4;
constexpr int kEntryWalls = 5;
constexpr int kEntryTimelines = 6;
constexpr int kEntryCategoryCount = 7;

// The checked indices of each category.
using SCENE_ENTRY_PICKS = std::array<std::vector<int>, kEntryCategoryCount>;

// The category's array name ("stills" ...); null outside the categories.
const char* GetEntryArrayName(int category);
// The scene's array of the category, added empty when absent and replaced when
// of another kind; null for a null scene or a bad category.
SJsonArray* TakeEntryArray(SJsonObj* scene, int category);
// What a row shows: a still's "id" in decimal, an object's "uid", else "name".
SString GetEntryText(const SJsonObj* entry, int category);
// The scene asset of the name; null for an empty or invalid name, a name of
// another kind, or no such asset.
SJsonObj* FindSceneAsset(const PProjectModel& project, const char* name);
// The picture of a still: the scene's STILL\ folder plus "<id>.png"; empty
// without an open project.
SString GetStillPictureFile(const PProjectModel& project, const char* scene, int id);

// Deletes the entries at the indices, the last first; an index outside the array
// is skipped. Stills lose their pictures and the scene's stills are packed again.
// False, changing nothing, without indices or a scene.
bool DeleteSceneEntries(PProjectModel& project, SJsonObj* scene, int category,
                        const std::vector<int>& indices);
// Copies the picked entries of the source scene into every target scene but the
// source, each target's ids repaired first, category by category in the
// manager's order; a target that received stills is packed again. Names that
// are no scene are skipped. Answers how many targets received entries.
int CopySceneEntries(PProjectModel& project, const char* sourceName, const SCENE_ENTRY_PICKS& picks,
                     const std::vector<SString>& targets);
