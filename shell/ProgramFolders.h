#pragma once
#include "core/text/SString.h"

// Folders and preferences that belong to the program rather than to a project.

// The "Tools\" folder beside the program, whatever project is open.
SString GetProgramToolsFolder();

// The project file of the user's copy of a sample project of the program's data folder
// (relativePath: "Demo\<name>\<name>.varnok"), in the documents' samples folder:
// the program's folder may not be written by its user (an installed program), and a
// project is written when it is fixed, saved or built. The copy is made whole the
// first time; later it is the user's own. A folder of its name that holds no such
// project file is the user's too (a link as well) and is never copied over or
// through. Empty, with failure saying why and what to do, when there is no copy to
// open and none can be made; the program's sample when that is missing itself.
SString GetUserSample(const char* relativePath, SString* failure);

// Writes the preferences' version and forgets the saved placements of the main window
// and the two dialogs that changed since; every other value stays.
void MigratePreferences();
