#include <cstdio>

#include "core/system/SAPPSTATE.h"
#include "gui/SFramework.h"

int main(int argc, char** argv) {
    InitFramework(argc, argv, 12.0f);
    std::printf("VarnokStudio: the editor is not built yet.\n");
    ShutdownFrameworkWindows();
    delete AppState;
    AppState = nullptr;
    return 0;
}
