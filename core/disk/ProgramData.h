#pragma once
#include "core/text/SString.h"

// The folder of the program's files that are the same on every machine (the sample
// projects, the new-project template, the change log) for a program in programFolder,
// ending with a separator: the prefix's share/varnokstudio/ of an installed program,
// found from the program's folder so that the installed tree may move; the program's
// folder itself in a build tree, where they are copied beside the program.
SString GetProgramDataFolder(const SString& programFolder);
