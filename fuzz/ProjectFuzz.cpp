// Opens a project file of arbitrary bytes, queries it, saves it and closes it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/text/STextState.h"
#include "core/threads/SThreadMap.h"
#include "platform/FileSystem.h"
#include "platform/Threads.h"
#include "project/PProjectModel.h"
#include "project/VOCABULARY.h"

namespace {

// The process state a project needs, and a folder of its own for the file, removed at exit.
struct FuzzSetup {
    STextState text;
    SThreadMap threads;
    VOCABULARY vocabulary;
    std::filesystem::path folder;
    std::string osPath;
    std::string path;

    FuzzSetup() {
        threads.Register(GetCurrentThreadId());
        text.Init();
        FillVocabulary(vocabulary);
        Vocabulary = &vocabulary;
        folder = std::filesystem::temp_directory_path() /
                 ("varnok-fuzz-project-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        osPath = (folder / "Fuzz.varnok").string();
        path = platform::ToInternalPath(osPath.c_str());
    }
    ~FuzzSetup() {
        Vocabulary = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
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
    project.SaveProject();
    project.CloseProject();
    return 0;
}
