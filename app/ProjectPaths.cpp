#include "app/ProjectPaths.h"

#include "core/disk/SDisk.h"
#include "core/formats/SJsonObj.h"
#include "gui/core/SAPPSTATE.h"

SString GetProjectScenarioFolder() {
    return GetProjectFolder() + "SCENARIO\\";
}

SString GetProjectImageFolder() {
    return GetProjectFolder() + "IMAGE\\";
}

SString GetProjectAndroidFolder() {
    return GetProjectFolder() + "PLATFORM\\ANDROID\\";
}

SString GetProjectIosFolder() {
    return GetProjectFolder() + "PLATFORM\\IOS\\";
}

SString GetProjectSongFolder() {
    return GetProjectFolder() + "SONG\\";
}

SString GetProjectSoundFolder() {
    return GetProjectFolder() + "SOUND\\";
}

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

SString GetControlString(const SJsonObj* element) {
    return element ? element->GetString("text") : SString();
}
