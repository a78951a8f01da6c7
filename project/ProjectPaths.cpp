/*
 * Builds folder paths by appending fixed sub-folders to the project's folder or to the user's
 * documents folder, and turns two kinds of value into text. Nothing is inserted at the joints, so
 * a base must bring its own final separator. Paths are put together anew at each call, so they
 * follow the model when its project changes.
 */
#include "project/ProjectPaths.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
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

SString GetProjectLibraryFolder(const PProjectModel& project) {
    return project.GetProjectFolder() + "LIBRARY\\";
}

namespace {

// The single place where the documents folder is asked for; GetStoreLibraryFolder reaches it
// through GetLibraryFolder.
SString GetDocumentsSubfolder(const char* subfolder) {
    return SDisk().GetDocumentsFolder() + subfolder;
}

} // namespace

SString GetLibraryFolder() {
    return GetDocumentsSubfolder("VarnokStudio\\Library\\");
}

SString GetLibraryExportFolder() {
    return GetDocumentsSubfolder("VarnokStudio\\Export\\");
}

SString GetSamplesFolder() {
    return GetDocumentsSubfolder("VarnokStudio\\Samples\\");
}

SString GetTutorialFolder() {
    return GetDocumentsSubfolder("VarnokStudio\\Tutorial\\");
}

SString GetStoreCacheFolder() {
    return GetDocumentsSubfolder("VarnokStudio\\Store\\");
}

// Gives "VarnokStudio\Library\VarnokStudio\" below the documents folder, and moves along if the
// library folder changes.
SString GetStoreLibraryFolder() {
    return GetLibraryFolder() + "VarnokStudio\\";
}

SString UIntToString(uint32_t n) {
    SString text;
    // The unsigned format matters above 2147483647: 4294967295 would print as -1 with "%d".
    text.Format("%u", n);
    return text;
}

SString GetControlString(const SJsonObj* element) {
    return element ? element->GetString("text") : SString();
}
