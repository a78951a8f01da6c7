#pragma once
#include "core/formats/Forward.h"
#include "core/text/Forward.h"
#include "project/Forward.h"

// What each kind of item puts into its package: the counts of the manifest's
// "stats", the content block, the thumbnail paths (relative to the project
// folder) and the content paths (relative to the item's folder). The writer reads
// the files; a missing file only lowers a count here.

// Layer images, stills and the "scene" (without "role") and "stills" members.
bool PackLibraryScene(PProjectModel& project, const char* name, SJsonObj& stats, SJsonObj& content,
                      SStringArray& thumbnails, SStringArray& files);
// Animation frames, icons and the "object", "anims" and "subs" members.
bool PackLibraryObject(PProjectModel& project, const char* name, SJsonObj& stats, SJsonObj& content,
                       SStringArray& thumbnails, SStringArray& files);
// The interface folder's images and its "FONT.zip" with the font's preview page;
// the font indexes stay -1 without a font. item is "@" and the folder name.
bool PackLibraryInterface(PProjectModel& project, const char* item, SJsonObj& stats,
                          SJsonObj& content, SStringArray& thumbnails, SStringArray& files,
                          int& manifestFont, int& contentFont);
