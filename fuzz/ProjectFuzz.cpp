// Opens a project file of arbitrary bytes, queries it, saves it and closes it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/common/FuzzProjectFolder.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"

namespace {

// The name lists a project needs, and the folder of the project file.
struct FuzzSetup {
    FuzzProjectFolder folder{"project"};
    VOCABULARY vocabulary;
    std::string path = folder.GetPath("Fuzz.varnok");

    FuzzSetup() {
        FillVocabulary(vocabulary);
        Vocabulary = &vocabulary;
    }
    ~FuzzSetup() { Vocabulary = nullptr; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSetup setup;
    setup.folder.Write("Fuzz.varnok", data, size);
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
    project.SaveProject();
    project.CloseProject();
    return 0;
}
