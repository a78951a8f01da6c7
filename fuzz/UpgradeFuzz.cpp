// Upgrades a project document of arbitrary bytes from an old version: the first
// byte picks the version, the rest is the project file, which version 2 also
// finds as its scenario and as an asset's side file. Every question is answered Yes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzProjectState.h"
#include "core/formats/SJsonObj.h"
#include "platform/FileSystem.h"
#include "project/PProjectHost.h"
#include "project/PProjectModel.h"
#include "project/PVersioning.h"

namespace {

const int kOldVersions[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};

struct FuzzSetup {
    FuzzProjectState state{"upgrade"};

    // Side files that version 2 read go to a trash in the target's folder,
    // never the user's.
    FuzzSetup() { setenv("XDG_DATA_HOME", (state.GetFolder() / "data").c_str(), 1); }
};

FuzzSetup& GetSetup() {
    static FuzzSetup setup;
    return setup;
}

class YesHost : public PProjectHost {
public:
    bool AskYesNo(const char*) override { return true; }
};

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    FuzzSetup& setup = GetSetup();
    int version = kOldVersions[data[0] % std::size(kOldVersions)];
    const std::filesystem::path& folder = setup.state.GetFolder();
    std::filesystem::path project = folder / "Project";
    std::error_code ignored;
    std::filesystem::remove_all(project, ignored);
    std::filesystem::remove_all(folder / "data", ignored);
    WriteFile(project / "Fuzz.varnok", data + 1, size - 1);
    if (version == 2) {
        WriteFile(project / "SCENARIO" / "SCENARIO.jsn", data + 1, size - 1);
        WriteFile(project / "ASSET" / "SHADER" / "X_Fuzz.uid", data + 1, size - 1);
    }
    std::string path = platform::ToInternalPath((project / "Fuzz.varnok").c_str());
    SJsonObj document;
    if (!document.LoadFile(path.c_str())) return 0;
    YesHost host;
    PProjectModel model(host);
    PVersioning(model).UpgradeProject(version, path.c_str(), &document);
    return 0;
}
