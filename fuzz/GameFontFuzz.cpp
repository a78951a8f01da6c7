// Loads a game font package of arbitrary bytes as a project's user font.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/containers/SArray.h"
#include "core/io/SMem.h"
#include "core/text/STextState.h"
#include "core/threads/SThreadMap.h"
#include "platform/FileSystem.h"
#include "platform/Threads.h"
#include "project/GameFont.h"
#include "project/ProjectFolders.h"

namespace {

// The process state and a project folder of its own, removed at exit; the
// package is the project's TEXT/FONT.zip.
struct FuzzSetup {
    STextState text;
    SThreadMap threads;
    std::filesystem::path folder;
    std::string package;

    FuzzSetup() {
        threads.Register(GetCurrentThreadId());
        text.Init();
        folder = std::filesystem::temp_directory_path() /
                 ("varnok-fuzz-font-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder / "TEXT");
        package = (folder / "TEXT" / "FONT.zip").string();
        ProjectPath.Set(platform::ToInternalPath((folder / "Fuzz.varnok").c_str()).c_str());
    }
    ~FuzzSetup() {
        ProjectPath.Set("");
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
    std::ofstream(setup.package, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    SArray<SMem*> files;
    LoadGameFont("User", files);
    files.DeleteItems();
    return 0;
}
