#pragma once
#include "core/text/SPath.h"
#include "core/text/SString.h"

// The full path of the open project file; empty while no project is open. Set
// by opening and closing on the main thread only.
extern SPath ProjectPath;

// The folder part of a path, with its trailing separator: the root and folders.
SString GetPathFolder(const SPath& path);
// True when the project path has a folder part.
bool IsProjectOpen();

// The project folder and its fixed sub-folders, each ending with '\'. Without an
// open project the sub-folders come as relative texts ("TEMP\").
SString GetProjectFolder();
SString GetProjectTempFolder();
SString GetProjectTextFolder();
SString GetProjectAssetFolder();
SString GetProjectBinariesFolder();
