#pragma once
#include "core/text/SString.h"

// The store's catalogue as published: a zip of "catalog.jsn" and the covers of
// the folder's "covers\" (*.jpg, not below), and a version file {"jsn", "zip"}
// of their MD5 digests, written last. The folder may end with a separator or not.
// True when both files were written; with an empty or missing catalog.jsn nothing
// is. A failure tells why in failure when given.
bool MakeLibraryCatalog(const char* folder, const char* versionFile, const char* zipFile,
                        SString* failure = nullptr);
