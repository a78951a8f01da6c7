// Opens a project file of arbitrary bytes, queries it, saves it and closes it.
#include <cstddef>
#include <cstdint>

#include "FuzzProjectFile.h"
#include "project/PProjectModel.h"

namespace {

// The project file in the target's folder.
const FuzzProjectFile& GetProjectFile() {
    static FuzzProjectFile file("project");
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PProjectModel project;
    if (!GetProjectFile().Open(project, data, size)) return 0;
    project.GetGameVersion();
    project.GetGameName();
    project.GetGameTitle();
    project.GetRatioMode(true);
    project.GetPlayWebBuild();
    project.ListProjectLanguages(false);
    project.GetNativeLanguageKey();
    project.GetAssetUidBySid(1);
    project.FindCloneSource("O_HERO");
    project.SetSceneRole("R_HOME", "S_HOME");
    project.NextAssetId();
    project.FixProjectIds();
    project.SaveProject();
    project.CloseProject();
    return 0;
}
