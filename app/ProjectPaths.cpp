/*
 * Joins fixed folder names to a base folder with a trailing backslash, so that callers can append
 * a file name directly. No separator is put after the base, so the base folder must already end
 * with one. Nothing here creates a folder or checks that it exists.
 */
#include "app/ProjectPaths.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "gui/core/SAPPSTATE.h"
#include "project/PProjectModel.h"

SString GetProjectScenarioFolder(const PProjectModel& project) {
    return project.GetProjectFolder() + "SCENARIO\\";
}

SString GetProjectImageFolder(const PProjectModel& project) {
    return project.GetProjectFolder() + "IMAGE\\";
}

SString GetProjectAndroidFolder(const PProjectModel& project) {
    return project.GetProjectFolder() + "PLATFORM\\ANDROID\\";
}

SString GetProjectIosFolder(const PProjectModel& project) {
    return project.GetProjectFolder() + "PLATFORM\\IOS\\";
}

SString GetProjectSongFolder(const PProjectModel& project) {
    return project.GetProjectFolder() + "SONG\\";
}

SString GetProjectSoundFolder(const PProjectModel& project) {
    return project.GetProjectFolder() + "SOUND\\";
}

// Without an AppState the result is the relative path "Tools\".
SString GetProgramToolsFolder() {
    SString folder = AppState ? AppState->applicationFolder : SString();
    return folder + "Tools\\";
}

SString GetLibraryFolder() {
    return SDisk().GetDocumentsFolder() + "VarnokStudio\\Library\\";
}

SString UIntToString(uint32_t n) {
    SString text;
    text.Format("%u", n);
    return text;
}

// A null element gives an empty text, so a lookup's result can be passed unchecked.
SString GetControlString(const SJsonObj* element) {
    return element ? element->GetString("text") : SString();
}
