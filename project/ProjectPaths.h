#pragma once
#include <cstdint>

#include "core/formats/Forward.h"
#include "core/text/SString.h"
#include "project/Forward.h"

// Folders of the project open in the model and of the editor, each ending with '\'.
// Without an open project a project folder is its fixed sub-folder alone
// ("SCENARIO\"), a path relative to the current folder: callers ask IsProjectOpen
// first where that matters.
// Nothing here makes a folder or checks that it exists.
SString GetProjectScenarioFolder(const PProjectModel& project);
SString GetProjectImageFolder(const PProjectModel& project);
SString GetProjectAndroidFolder(const PProjectModel& project);
SString GetProjectIosFolder(const PProjectModel& project);
SString GetProjectSongFolder(const PProjectModel& project);
SString GetProjectSoundFolder(const PProjectModel& project);
// "LIBRARY\": one folder per interface of the project that can be exported.
SString GetProjectLibraryFolder(const PProjectModel& project);
// "VarnokStudio\Library\" in the user's documents folder; the text alone when the
// documents folder is unknown.
SString GetLibraryFolder();
// "VarnokStudio\Export\" in the user's documents folder, the same way: where the
// asset lists export library packages.
SString GetLibraryExportFolder();
// "VarnokStudio\Samples\" in the user's documents folder, the same way: the user's
// copies of the program's sample projects.
SString GetSamplesFolder();
// "VarnokStudio\Tutorial\" in the user's documents folder, the same way.
SString GetTutorialFolder();
// "VarnokStudio\Store\" in the user's documents folder, the same way: the store's
// cached catalogue.
SString GetStoreCacheFolder();
// "VarnokStudio\" in the library folder: where the store's packages unpack.
SString GetStoreLibraryFolder();

// n as decimal text, without a sign.
SString UIntToString(uint32_t n);
// The "text" of an element of the game's interface layout; "" for none.
SString GetControlString(const SJsonObj* element);
