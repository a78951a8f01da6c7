#pragma once
#include "core/containers/SArray.h"
#include "core/io/Forward.h"
#include "core/text/Forward.h"

// Unpacks the game font package of the name into memory streams appended to
// files, each named by its entry: "desc.jsn" first, then the pages by the
// number their names start with, then any other entry in name order. The
// built-in fonts come from the program, "User" from the project folder's
// TEXT\FONT.zip, and any other name is the path of a package file inside the
// project folder (relative names are taken from it); an empty project folder
// means no open project. False, appending nothing, when the package is
// missing, outside the project, not a zip, has an entry that does not unpack or
// declares more than 64 MiB in all. The caller owns the appended streams.
bool LoadGameFont(const SString& projectFolder, const char* name, SArray<SMem*>& files);
