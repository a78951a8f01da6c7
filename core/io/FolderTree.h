#pragma once
#include "core/text/SString.h"

// Creates a local folder with every missing parent; true when it exists afterwards.
bool CreateFolderTree(const char* path);
// The canonical form (links resolved, ending with '\') of an existing folder; ""
// when it does not exist.
SString GetCanonicalFolder(const char* folder);
// Whether the folder, once every link on the way is resolved, lies in the folder
// whose canonical form is given (the folder itself included). The deepest part of
// the path that exists decides, so a folder not made yet is judged by its parent.
bool LiesInFolder(const char* folder, const SString& canonicalBase);
