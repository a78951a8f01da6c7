#include <cstdio>

#include "gui/SAPPSTATE.h"
#include "gui/SFramework.h"
#include "project/CleanBinaries.h"

namespace {

constexpr float kDefaultFontSize = 12.0f;

// -clean <folder>: resets the build outputs of the projects in the folder.
int RunClean() {
    SString folder = GetCommandLineArg(1);
    char last = folder.IsEmpty() ? 0 : folder.GetText()[folder.GetLength() - 1];
    if (!folder.IsEmpty() && last != '\\' && last != '/') folder += "\\";
    CleanBinaries(folder.GetText(), /*recursive=*/true);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SFramework framework(argc, argv, kDefaultFontSize);
    if (GetCommandLineArg(0).Equals("-clean")) return RunClean();
    std::printf("VarnokStudio: the editor is not built yet.\n");
    return 0;
}
