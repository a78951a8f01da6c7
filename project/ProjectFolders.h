#pragma once
#include "core/text/SPath.h"
#include "core/text/SString.h"

// The fixed sub-folders of a project folder, each ending with '\'.
constexpr const char* kProjectTempFolder = "TEMP\\";
constexpr const char* kProjectTextFolder = "TEXT\\";
constexpr const char* kProjectAssetFolder = "ASSET\\";
constexpr const char* kProjectBinariesFolder = "BINARIES\\";

// The folder part of a path, with its trailing separator: the root and folders.
SString GetPathFolder(const SPath& path);
