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

// A link found in the place of a folder of the project is replaced by an empty
// folder of its own, so that nothing outside the project is written or emptied
// through it. Answers whether the folder is free of a link afterwards.
bool ReplaceFolderLink(const SString& folder);
// Makes the folder when missing, with its parents, after replacing a link in its place.
bool MakeOwnFolder(const SString& folder);
// Empties the folder, or makes it when missing, after replacing a link in its place.
bool ResetOwnFolder(const SString& folder);
// Whether the folder is there under exactly its name, letter case included: the
// file system lookup finds a missing last part under any case.
bool HasExactFolder(const SString& folder);
// Whether the path lies in the base folder as written (letter case included; '/'
// and '\' alike), with neither the path nor any folder between it and the base a
// link (nor a ".." part): what is changed there stays in the base. A base without
// its final separator holds no sibling whose name begins with its own. The base
// itself is taken as it is.
bool IsOwnPath(const SString& path, const SString& base);
