// Loads a game font package of arbitrary bytes as a project's user font.
#include <cstddef>
#include <cstdint>

#include "core/containers/SArray.h"
#include "core/io/SMem.h"
#include "fuzz/common/FuzzProjectFolder.h"
#include "project/GameFont.h"
#include "project/ProjectFolders.h"

namespace {

// A project folder taken as the open project's, without a project file.
struct FuzzSetup {
    FuzzProjectFolder folder{"font"};

    FuzzSetup() { ProjectPath.Set(folder.GetPath("Fuzz.varnok").c_str()); }
    ~FuzzSetup() { ProjectPath.Set(""); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSetup setup;
    setup.folder.Write("TEXT/FONT.zip", data, size);
    SArray<SMem*> files;
    LoadGameFont("User", files);
    files.DeleteItems();
    return 0;
}
