// Loads a game font package of arbitrary bytes as a project's user font.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "FuzzProjectState.h"
#include "core/containers/SArray.h"
#include "core/io/SMem.h"
#include "platform/FileSystem.h"
#include "project/GameFont.h"
#include "project/ProjectFolders.h"

namespace {

// The target's folder taken as the open project's, without a project file; the
// package is its TEXT/FONT.zip.
struct FuzzSetup {
    FuzzProjectState state{"font"};
    std::filesystem::path package = state.GetFolder() / "TEXT" / "FONT.zip";
    SString projectFolder;

    FuzzSetup() {
        std::filesystem::create_directories(package.parent_path());
        projectFolder = GetPathFolder(
            SPath(platform::ToInternalPath((state.GetFolder() / "Fuzz.varnok").c_str()).c_str()));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSetup setup;
    std::ofstream(setup.package, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SArray<SMem*> files;
    LoadGameFont(setup.projectFolder, "User", files);
    files.DeleteItems();
    return 0;
}
