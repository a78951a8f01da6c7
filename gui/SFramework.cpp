#include "gui/SFramework.h"

#include "core/system/SAPPSTATE.h"
#include "core/system/SWnd.h"

uint32_t GuiControlSerial = 0;
bool GuiFocusMarks = false;

bool InitFramework(int argc, char** argv, float defaultFontSize) {
    AppState = new SAPPSTATE;
    AppState->serviceBits = 7;
    AppState->defaultFontSize = defaultFontSize;
    AppState->arguments.assign(argv, argv + argc);
    InitFrameworkWindows();
    return true;
}

void InitFrameworkWindows() {
    InitAppState();
    SWnd::RegisterWindowClass();
    GuiControlSerial = *GetReservedId(7);
    GuiFocusMarks = (AppState->serviceBits & 4) != 0;
}

void ShutdownFrameworkWindows() {
    SWnd::UnregisterWindowClass();
    ShutdownAppState();
}
