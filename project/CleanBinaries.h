#pragma once
#include "project/Forward.h"

// Resets build outputs: the BINARIES\ folder is emptied, or made when missing.
// With no folder, that of the project open in the model (nothing without one).
// A folder path ends with a separator: without recursive, the folder's own when
// it holds a project file; with it, those of the project folders directly
// inside it, the folder itself and deeper folders left alone. A missing folder,
// and a link found in the place of a project folder, are passed over; a link in
// the place of BINARIES\ is replaced by an empty folder, so that nothing outside
// a project is emptied. Runs on the main thread.
void CleanBinaries(const PProjectModel& project, const char* folder, bool recursive);
