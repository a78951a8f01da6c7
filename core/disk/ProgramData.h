#pragma once
#include "core/text/SString.h"

// The folder of the program's files that are the same on every machine (the sample
// projects, the new-project template, the change log), ending with a separator: the
// prefix's share/varnokstudio/ of an installed program, found from the program's own
// folder so that the installed tree may move; the program's own folder in a build
// tree, where they are copied beside it.
SString GetProgramDataFolder();
