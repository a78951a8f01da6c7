// Opens a project file of arbitrary bytes, queries it, saves it and closes it.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzProjectState.h"
#include "platform/FileSystem.h"
#include "project/PProjectModel.h"

namespace {

// The project file in the target's folder, as the OS and as the program name it.
struct FuzzSetup {
    FuzzProjectState state{"project"};
    std::string osPath = (state.GetFolder() / "Fuzz.varnok").string();
    std::string path = platform::ToInternalPath(osPath.c_str());
};

FuzzSetup& GetSetup() {
    static FuzzSetup setup;
    return setup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetup& setup = GetSetup();
    std::ofstream(setup.osPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    PProjectModel project;
    project.LoadBuiltInLanguages();
    if (!project.OpenProject(setup.path.c_str(), false)) return 0;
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
