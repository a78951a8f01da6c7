#pragma once
#include "core/text/SString.h"

// The outside programs of the build and the Debian packages that provide them, for
// the line that tells an author what to install when one is missing.

// Whether the program is found in PATH.
bool IsToolInstalled(const char* program);
// "ERROR: " + the failed step + ": " + program + " is missing: install the Debian
// package " + its package; the step may be empty.
SString MissingToolLine(const char* step, const char* program);
// bundletool is not packaged: the line names the preference that points at a jar.
SString MissingBundletoolLine();
