#pragma once
#include "core/text/SString.h"

// Folders and preferences that belong to the program rather than to a project.

// The "Tools\" folder beside the program, whatever project is open.
SString GetProgramToolsFolder();

// Writes the preferences' version and forgets the saved placements of the main window
// and the two dialogs that changed since; every other value stays.
void MigratePreferences();
